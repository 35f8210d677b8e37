// The search codes that score library spectra against a query.
#pragma once

#include "search_api/request.h"

namespace radida::api {

/// Replaces a search letter that the host gave as a number, and clears a search mass that such a
/// search has no use for. Hosts see both changes.
void normalize_search_letter(Request& request);

/// RADIDA_PRESEARCH for a request with one_pass. It must have a query and a normalised letter.
Status run_one_pass_search(Engine& engine, Request& request);

Status compare_candidates(Engine& engine, Request& request);
Status compare_two_spectra(Engine& engine, Request& request);

}  // namespace radida::api
