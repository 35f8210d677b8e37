// Search codes that find spectra by a range of masses. They add to the request's locator list.
#pragma once

#include "search_api/request.h"

namespace radida::api {

Status search_weight_index(Engine& engine, Request& request);
Status search_mass_index(Engine& engine, Request& request);
Status search_precursor_index(Engine& engine, Request& request);

}  // namespace radida::api
