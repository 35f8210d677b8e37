// The intensity that a pass leaves unmatched, weighted like the matched.
#pragma once

#include <vector>

#include "msms/comparison.h"
#include "msms/matching/isotope_claims.h"
#include "msms/matching/pass.h"

namespace radida::msms {

// Both give the unmatched peaks their weighted intensities and offer them to the pass's top peaks.

double sum_unmatched_query(const Comparison& comparison, const IsotopeClaims& claims, Pass& pass);

/// A glycan Y ion is not missed when `matched_series` has another peak of its series; that may be
/// empty.
double sum_unmatched_library(const Comparison& comparison, const std::vector<bool>& matched_series,
                             Pass& pass);

}  // namespace radida::msms
