// From measured peaks to the record's nominal ones: at most 800, ascending, the base peak 999.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "storage/spectrum/record.h"

namespace radida::formats {

inline constexpr std::uint32_t kBasePeak = 999;

/// A peak at a whole m/z. The abundance is finite, and whole once the list is normalised.
struct PeakPair {
  std::uint32_t mz;
  float abundance;
};

/// An intensity as a PeakPair holds it. One that no float can hold is malformed, and is 0.
inline float to_abundance(double intensity) {
  return std::abs(intensity) <= std::numeric_limits<float>::max() ? static_cast<float>(intensity)
                                                                  : 0.0F;
}

/// The nearest whole m/z. Also 0 for one that is negative, beyond 31 bits or not a number.
inline std::uint32_t to_nominal_mz(double mz) {
  const double shifted = mz + 0.5;
  return shifted >= 1.0 && shifted < 0x1p31 ? static_cast<std::uint32_t>(shifted) : 0;
}

/// What becomes of several peaks at one whole m/z.
enum class PeakMerge : std::uint8_t {
  KeepLargest,  ///< and a peak that scales to less than a half is 0
  Sum,          ///< and no peak above 0 scales to less than 1
};

enum class ZeroPeaks : std::uint8_t { Drop, Keep };

struct Normalization {
  PeakMerge merge = PeakMerge::KeepLargest;
  ZeroPeaks zeros = ZeroPeaks::Drop;
  float threshold = 0.0F;  ///< fraction of the largest abundance below which peaks are dropped
};

/// Merges, scales and sorts. Peaks at m/z 0 go; of too many, the most abundant stay.
void normalize_peak_list(std::vector<PeakPair>& peaks, const Normalization& rules);

/// Makes a normalised list the record's peaks.
void store_peaks(SpectrumRecord& record, std::span<const PeakPair> peaks);

/// One peak at m/z 0 with abundance 0 stands for a spectrum that has none.
void store_zero_peak(SpectrumRecord& record);

/// Scales the record's own peaks, sorts them and keeps the largest at each m/z. Sets and gives the
/// new count: 0 when no abundance is above 0, or the count was not a valid one.
int scale_sort_peaks(SpectrumRecord& record);

}  // namespace radida::formats
