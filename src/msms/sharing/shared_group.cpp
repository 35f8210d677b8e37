// The library peaks that compete for one query bin.
#include "msms/sharing/shared_group.h"

#include <algorithm>
#include <utility>

namespace radida::msms {
namespace {

// Gathers the peaks that one match of the shifted pass shares with other bins, then the neighbours
// that add intensity to those bins. Sorting puts peaks not yet divided first, and their number is
// fixed before the neighbours are appended, so everything behind that cut is a bystander, even if
// it was never divided.
constexpr std::size_t kMostPeaks = 32;

SharedPeak describe(const PeakLink& link, const TwoPasses& passes, const Pass& merged) {
  const auto bin_of = [&](Index peak) {
    return peak == kNone ? kNone : passes.shifted.peaks[peak].bin;
  };
  const auto has_moved = [&](Index peak) {
    return bin_of(peak) != kNone && passes.shifted.peaks[peak].apportioned;
  };
  return {.is_fixed = has_moved(link.shifted) || has_moved(link.doubly_charged) ||
                      merged.peaks[link.unshifted].apportioned,
          .source_bin = passes.unshifted.peaks[link.unshifted].bin,
          .target_bin = bin_of(link.shifted),
          .other_bin = bin_of(link.doubly_charged),
          .peak = link.unshifted,
          .shifted_peak = link.shifted,
          .other_peak = link.doubly_charged};
}

}  // namespace

void SharedGroup::collect_shared_group(Match match, const TwoPasses& passes, const Pass& merged) {
  peaks_.clear();
  for (const LibraryPeak& shifted : passes.shifted.peaks_of(match)) {
    const PeakLink& link = passes.link_of(shifted);
    if (link.unshifted == kNone) continue;
    SharedPeak peak = describe(link, passes, merged);
    // It already lies in this bin, so there is nothing to divide.
    if (peak.source_bin == match.bin) continue;
    if (shifted.is_copy) {
      // Makes the bin of this match the target: a copy in bin 7 whose other charge lies in bin 12
      // gets target 7 and other bin 12.
      std::swap(peak.shifted_peak, peak.other_peak);
      std::swap(peak.target_bin, peak.other_bin);
    }
    // A peak matched with both charges is divided when the first of the two is reached.
    const bool is_later = (peak.other_peak < peak.shifted_peak) == (passes.shift < 0.0);
    if (peak.other_bin == kNone || !is_later) add(peak);
  }
  std::ranges::sort(peaks_);
  movable_count_ = std::ranges::count(peaks_, false, &SharedPeak::is_fixed);

  for (const auto bin :
       {&SharedPeak::source_bin, &SharedPeak::target_bin, &SharedPeak::other_bin}) {
    // Goes by index because add_residents may make the vector grow.
    for (std::size_t i = 0; i < movable_count_; ++i) add_residents(peaks_[i].*bin, passes, merged);
  }
}

void SharedGroup::add(const SharedPeak& peak) {
  // Peaks beyond the limit are left out; neighbours come last, so they are the first to go.
  if (peaks_.size() < kMostPeaks) peaks_.push_back(peak);
}

/// The peaks that the unshifted pass put into the bin, unless the shifted one did too.
void SharedGroup::add_residents(Index bin, const TwoPasses& passes, const Pass& merged) {
  const Pass& unshifted = passes.unshifted;
  if (bin == kNone || unshifted.bins[bin].match == kNone) return;
  const Match match = unshifted.matches[unshifted.bins[bin].match];
  for (const LibraryPeak& resident : unshifted.peaks_of(match)) {
    const SharedPeak peak = describe(passes.link_of(resident), passes, merged);
    // Several movable peaks may name the same bin, whose residents must still count once.
    const bool is_listed = std::ranges::find(peaks_, peak.peak, &SharedPeak::peak) != peaks_.end();
    if (!is_listed && peak.target_bin != bin && peak.other_bin != bin) add(peak);
  }
}

}  // namespace radida::msms
