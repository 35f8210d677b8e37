// The score of peptides: the dot product's odds, lowered when few peaks carry the spectrum and
// raised when the match is unlikely to be chance.
#pragma once

#include <cstdint>

#include "msms/comparison.h"
#include "msms/matching/pass.h"
#include "msms/scoring/match_factors.h"

namespace radida::msms {

/// In percent, but not bounded. `evalue` is 0 when there is none.
double peptide_score(const Comparison& comparison, const Pass& pass, const Totals& totals,
                     double evalue);

/// How many spectra the library's consensus spectrum was made from; 2 when it does not say or
/// hardly matches, and 0 when the search does not ask.
std::int32_t replicate_count(const Comparison& comparison, double dot_product);

}  // namespace radida::msms
