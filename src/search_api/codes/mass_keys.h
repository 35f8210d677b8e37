// Search codes that turn the mass query in the request's text into key_low and key_high.
#pragma once

#include "search_api/request.h"

namespace radida::api {

Status exact_mass_keys(Engine& engine, Request& request);
Status accurate_mass_keys(Engine& engine, Request& request);

/// The polarity also goes to the low byte of key_single, and an isotope number to option_word.
Status precursor_keys(Engine& engine, Request& request);

}  // namespace radida::api
