// The score of small molecules and glycopeptides: the dot product, discounted for unmatched peaks
// of each intensity class, and for having few matched peaks to show.
#pragma once

#include "msms/matching/pass.h"
#include "msms/scoring/match_factors.h"

namespace radida::msms {

/// In percent.
struct CombinedScore {
  double dot_product;
  double score;
};

struct Evidence {
  Totals totals;
  bool is_damped = false;
  /// Precursors that agree count as one more matched peak.
  bool precursors_agree = false;
};

/// Scales the odds that the dot product gives (a fraction) by the coverage, with few peaks by its
/// square. It rises with each of the three, for a coverage within 0 to 1.
double discounted(double dot_product, double covered, double peaks);

CombinedScore combine_score_probabilities(const Pass& pass, const Evidence& evidence);

}  // namespace radida::msms
