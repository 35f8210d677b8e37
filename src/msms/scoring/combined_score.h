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

CombinedScore combine_score_probabilities(const Pass& pass, const Evidence& evidence);

}  // namespace radida::msms
