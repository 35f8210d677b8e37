// The host's query and option blocks as a spectrum search.
#pragma once

#include "search_api/legacy/call.h"

namespace radida::api::legacy {

/// Attaches the query and sets the search options. The query and option blocks must be there.
void oldsearch_set_spectrum_search(Call& call);

/// From the option block, if there is one.
void copy_ri_options_in(Call& call);

/// Chooses the optional columns for which the host has arrays, and tells it their names.
Status oldsearch_set_hit_columns(Call& call);

}  // namespace radida::api::legacy
