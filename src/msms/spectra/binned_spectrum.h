// The query as the bins that hold its peaks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ranges>
#include <span>
#include <vector>

#include "msms/spectra/bin_axis.h"

namespace radida::msms {

struct Bin {
  BinNumber number;
  double centre;
  double intensity;  ///< positive
  double root;       ///< of the intensity
  std::size_t strongest_peak;
};

/// The first of the ascending `numbers` from `start` on that is not below `number`; their count
/// when there is none. Inline: the matchers call it for most library peaks, on a few dozen numbers.
inline std::size_t first_not_below(std::span<const BinNumber> numbers, BinNumber number,
                                   std::size_t start) {
  // A search without branches on the comparisons: the matchers ask for m/z values in no order,
  // and such branches are mispredicted about every other time.
  std::size_t count = numbers.size() - std::min(start, numbers.size());
  if (count == 0) return numbers.size();
  const BinNumber* first = numbers.data() + start;
  while (count > 1) {
    const std::size_t half = count / 2;
    first = first[half] < number ? first + half : first;
    count -= half;
  }
  return static_cast<std::size_t>(first - numbers.data()) + (*first < number ? 1 : 0);
}

/// Bins are named by their index here; only those that hold a peak exist.
class BinnedSpectrum {
 public:
  using IndexRange = std::ranges::iota_view<std::size_t, std::size_t>;

  explicit BinnedSpectrum(const BinAxis& axis) : axis_(axis) {}

  const BinAxis& axis() const { return axis_; }
  std::span<const Bin> bins() const { return bins_; }
  /// Bin::number of each bin, side by side, so that searches by number touch few cache lines.
  std::span<const BinNumber> numbers() const { return numbers_; }

  /// Peaks must arrive in ascending m/z. Bin::strongest_peak counts them from 0.
  void add(double mz, double intensity);

  // The first bin from `start` on that is not below the given one; the count when there is none.
  std::size_t first_with_number(BinNumber number, std::size_t start) const {
    return first_not_below(numbers_, number, start);
  }
  std::size_t first_with_centre(double mz) const;

  /// The bins that begin within the window, short of its upper end.
  IndexRange find_bins_in_range(MzWindow window) const;

 private:
  BinAxis axis_;
  std::vector<Bin> bins_;
  std::vector<BinNumber> numbers_;  ///< of bins_, in the same order
  std::size_t peak_count_ = 0;
  double strongest_in_last_bin_ = 0.0;
};

}  // namespace radida::msms
