// The E-value of a peptide match: the chance that a random spectrum hits as many y and b ions
// (a Poisson tail), times the chance that it hits them with peaks as strong (a rank-sum test).
#pragma once

#include "msms/comparison.h"
#include "msms/matching/pass.h"

namespace radida::msms {

/// From the unshifted pass; at most 1. 0 when it cannot be computed.
double calc_match_evalue(const Comparison& comparison, const Pass& pass);

}  // namespace radida::msms
