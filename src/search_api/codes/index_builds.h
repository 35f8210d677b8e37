// The search codes that rebuild an index of one library from its spectra.
#pragma once

#include "search_api/request.h"

namespace radida::api {

Status build_exact_masses(Engine& engine, Request& request);
Status build_inchikeys(Engine& engine, Request& request);
Status build_retention_indexes(Engine& engine, Request& request);
Status build_accurate_mz(Engine& engine, Request& request);
Status build_nominal_losses(Engine& engine, Request& request);

}  // namespace radida::api
