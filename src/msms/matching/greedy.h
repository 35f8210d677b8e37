// Greedy matching: the nearest pairs first, and at one distance the strongest library peak first.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "msms/comparison.h"
#include "msms/matching/mz_cells.h"
#include "msms/matching/pass.h"

namespace radida::msms {

/// Keeps its memory from one pass to the next.
class GreedyMatcher {
 public:
  /// The pass's peaks must be in descending intensity. Those below `lowest_mz` stay unmatched.
  /// `reached` may say of a peak's m/z that no query bin is within its reach, which spares it the
  /// search; it must stand for the comparison's bins and their reach, or mark nothing.
  void accumulate_matches(const Comparison& comparison, const Weighting& weighting,
                          double lowest_mz, Pass& pass, MzCells::View reached = {});

 private:
  /// A peak in search of a bin, and the nearest bins on either side that it has not yet tried.
  struct Seeker {
    Index peak;
    BinNumber number;
    Index below;
    Index above;
    BinNumber distance;  ///< to the nearer of the two
  };

  /// Among `bins`, those from `first` on take part.
  static void measure(std::span<const Bin> bins, Index first, Seeker& seeker);
  /// A seeker for each peak from `lowest_mz` on that has a bin within reach.
  void place_seekers(const Comparison& comparison, double lowest_mz, const Pass& pass,
                     MzCells::View reached);

  std::vector<Seeker> seekers_;
};

}  // namespace radida::msms
