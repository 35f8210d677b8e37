// The hybrid spectrum: the unshifted pass, with the intensity moved that fits the query better
// where the shifted pass put it.
#pragma once

#include "msms/comparison.h"
#include "msms/matching/shifted_peaks.h"
#include "msms/sharing/share_fit.h"
#include "msms/sharing/shifted_peak_list.h"

namespace radida::msms {

/// Keeps its memory from one comparison to the next.
class PassMerger {
 public:
  /// The peaks of `passes` must be linked; the shifted ones that move are marked as apportioned.
  /// `list` may be null. The result lasts until the next merge.
  Pass& merge(const Comparison& comparison, TwoPasses& passes, ShiftedPeakList* list);

 private:
  struct Arrival {
    LibraryPeak* peak;
    double share;
  };

  void apportion_shared_intensity(std::span<const Bin> bins, Pass& shifted, ShiftedPeakList* list);
  void gather_arrivals(const Share& share, double fraction, Index SharedPeak::*peak, Pass& shifted);
  void receive_arrivals(Index bin, double bin_weight);
  void deduct(const Share& share, const Pass& shifted, ShiftedPeakList* list);
  void count_matches(const Comparison& comparison, const Pass& shifted);
  void note_unscored_peaks(const Comparison& comparison);

  SharedGroup group_;
  ShareFit fit_;
  std::vector<Arrival> arrivals_;
  Pass merged_;
};

}  // namespace radida::msms
