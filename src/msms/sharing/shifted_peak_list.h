// Telling the host which library peaks were shifted, so that it can draw the hybrid spectrum.
#pragma once

#include <radida/search.h>

#include <cstddef>
#include <optional>
#include <span>

#include "msms/comparison.h"
#include "msms/matching/pass.h"
#include "storage/spectrum/peak_texts.h"

namespace radida::msms {

/// Appends to the host's block, which must outlive it, and never writes beyond its capacity.
class ShiftedPeakList {
 public:
  /// Places the block's arrays. Nothing when it is missing or too small for the shifted pass's
  /// matches, or when the host could not tell from an index which of its peak lines is meant.
  static std::optional<ShiftedPeakList> open(radida_matched_peaks* block,
                                             const Comparison& comparison, const Pass& shifted);

  /// `share` is the fraction of the peak's intensity that moved.
  void add_output_peak(const LibraryPeak& shifted, double share);

 private:
  ShiftedPeakList(radida_matched_peaks& block, std::size_t slots, const SpectrumRecord& record);

  radida_matched_peaks* block_;
  AccuratePeaks lines_;
  // The arrays are not aligned.
  std::span<char> shares_;
  std::span<char> indexes_;
  std::span<char> offsets_;
  std::span<char> texts_;
};

}  // namespace radida::msms
