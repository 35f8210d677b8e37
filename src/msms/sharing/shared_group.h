// The library peaks that compete for one query bin. A peak that matches one bin as it stands and
// another when shifted must be divided between the two.
#pragma once

#include <compare>
#include <span>
#include <vector>

#include "msms/matching/shifted_peaks.h"

namespace radida::msms {

/// A library peak and the bins to which it may go; kNone where there is none.
struct SharedPeak {
  bool is_fixed = false;     ///< it has been divided before
  Index source_bin = kNone;  ///< of the unshifted pass
  Index target_bin = kNone;  ///< of the shifted pass
  Index other_bin = kNone;   ///< of the shifted pass, with its other charge
  Index peak = kNone;        ///< in the unshifted pass, and so in the merged one
  Index shifted_peak = kNone;
  Index other_peak = kNone;

  friend auto operator<=>(const SharedPeak&, const SharedPeak&) = default;
};

/// Keeps its memory from one bin to the next.
class SharedGroup {
 public:
  /// Gathers the peaks of a match of the shifted pass, and their neighbours.
  void collect_shared_group(Match match, const TwoPasses& passes, const Pass& merged);

  /// The peaks to be divided, all with the same target bin; in ascending order.
  std::span<const SharedPeak> movable() const { return std::span(peaks_).first(movable_count_); }
  /// The peaks that only add their intensity to the bins concerned.
  std::span<const SharedPeak> bystanders() const {
    return std::span(peaks_).subspan(movable_count_);
  }

 private:
  void add(const SharedPeak& peak);
  void add_residents(Index bin, const TwoPasses& passes, const Pass& merged);

  std::vector<SharedPeak> peaks_;
  std::size_t movable_count_ = 0;
};

}  // namespace radida::msms
