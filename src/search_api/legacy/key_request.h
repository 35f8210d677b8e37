// The range block as one request of a host-driven presearch.
#pragma once

#include <radida/legacy.h>
#include <radida/request.h>

#include "search_api/legacy/state.h"

namespace radida::api::legacy {

bool is_sound_key_request(const radida_range_block& range, Level level);

/// The request must be sound.
radida_key_request oldsearch_set_range_search(const radida_range_block& range, Level level);

}  // namespace radida::api::legacy
