// What a glycan search reports in place of the fragment coverage: how many of the library's Y ions
// the shifted pass found, and how much of the query they explain.
#pragma once

#include <vector>

#include "msms/comparison.h"
#include "msms/match_result.h"
#include "msms/matching/shifted_peaks.h"

namespace radida::msms {

/// Sets `matched` to whether either pass matched a peak of each series.
void find_matched_series(const TwoPasses& passes, const SeriesRegistry& registry,
                         std::vector<bool>& matched);

FragmentCoverage glycan_figures(const Comparison& comparison, const TwoPasses& passes,
                                const SeriesRegistry& registry,
                                const std::vector<bool>& matched_series);

}  // namespace radida::msms
