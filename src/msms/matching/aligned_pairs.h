// From an alignment to the sums, weighted intensities and matches of a pass.
#pragma once

#include <span>

#include "msms/comparison.h"
#include "msms/matching/pass.h"

namespace radida::msms {

/// `alignment` is in ascending order; `weights` has an entry for each of the pass's peaks.
void record_alignment(const Comparison& comparison, const Weighting& weighting,
                      std::span<const Match> alignment, std::span<const RootedWeight> weights,
                      Pass& pass);

}  // namespace radida::msms
