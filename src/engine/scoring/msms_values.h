// Turning the MS/MS engine's result into the scores and columns of a hit.
#pragma once

#include "engine/scoring/hit_values.h"
#include "msms/match_result.h"
#include "storage/spectrum/search_options.h"

namespace radida::engine {

HitValues msms_hit_values(const msms::MatchResult& result, const SearchOptions& options);

}  // namespace radida::engine
