// The cosine of two spectra, from the sums of a pass.
#pragma once

#include <cmath>

namespace radida::msms {

/// Of the matched and the unmatched peaks together.
struct Totals {
  double query = 0.0;
  double library = 0.0;
  double product = 0.0;
};

/// In percent.
inline double match_factor(const Totals& totals) {
  const double norm = totals.query * totals.library;
  return norm > 0.0 ? 100.0 * std::sqrt(totals.product * totals.product / norm) : 0.0;
}

}  // namespace radida::msms
