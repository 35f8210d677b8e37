// From a matched pass to its scores. Scoring changes the pass's weighted intensities, so each pass
// is scored once.
#pragma once

#include <vector>

#include "msms/comparison.h"
#include "msms/match_result.h"
#include "msms/matching/isotope_claims.h"
#include "msms/matching/pass.h"

namespace radida::msms {

struct Scorer {
  const Comparison& comparison;
  const IsotopeClaims& claims;
  double evalue = 0.0;  ///< 0: there is none
  bool precursors_agree = false;

  /// `matched_series` tells of each glycan series whether any pass matched it; it may be empty.
  PassScores score_msms_match(Pass& pass, const std::vector<bool>& matched_series = {}) const;

  /// The match factor as if the library spectrum had only its matched peaks.
  double partial_spectrum_score(Pass& pass) const;

 private:
  PassScores scores_with(double unmatched_library, Pass& pass) const;
};

}  // namespace radida::msms
