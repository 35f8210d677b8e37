// From measured peaks to the record's nominal ones.
#include "formats/peaks/nominal_peaks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/numbers.h"

namespace radida::formats {
namespace {

constexpr auto kScale = static_cast<float>(kBasePeak);

float largest_abundance(std::span<const PeakPair> peaks) {
  float largest = 0.0F;
  for (const PeakPair& peak : peaks) largest = std::max(largest, peak.abundance);
  return largest;
}

void sort_by_abundance(std::vector<PeakPair>& peaks) {
  std::ranges::sort(peaks, {}, [](PeakPair peak) { return std::pair(peak.abundance, peak.mz); });
}

/// Stable, because sums are taken in this order. Most lists come sorted.
template <typename Peak>
void sort_by_mz(std::vector<Peak>& peaks) {
  if (!std::ranges::is_sorted(peaks, {}, &Peak::mz)) std::ranges::stable_sort(peaks, {}, &Peak::mz);
}

/// Sorts by m/z and folds the abundances of each run of equal m/z into one.
template <typename Peak, typename Fold>
void merge_equal_mz(std::vector<Peak>& peaks, Fold fold) {
  sort_by_mz(peaks);
  std::size_t count = 0;
  for (const Peak peak : peaks) {
    if (count > 0 && peaks[count - 1].mz == peak.mz) {
      peaks[count - 1].abundance = fold(peaks[count - 1].abundance, peak.abundance);
    } else {
      peaks[count++] = peak;
    }
  }
  peaks.resize(count);
}

void keep_most_abundant(std::vector<PeakPair>& peaks) {
  if (std::ssize(peaks) <= kMaxPeaks) return;
  sort_by_abundance(peaks);
  peaks.erase(peaks.begin(), peaks.end() - kMaxPeaks);
  sort_by_mz(peaks);
}

float scaled(float abundance, float largest) {
  const float product = kScale * abundance;
  // The product overflows only near the largest float; there the order has to change.
  const float share = std::isinf(product) ? abundance / largest * kScale : product / largest;
  return std::floor(share + 0.5F);
}

void drop_zeros(std::vector<PeakPair>& peaks, ZeroPeaks zeros) {
  std::erase_if(peaks, [zeros](PeakPair peak) {
    return peak.mz == 0 || (peak.abundance == 0.0F && zeros == ZeroPeaks::Drop);
  });
}

void keep_largest(std::vector<PeakPair>& peaks, ZeroPeaks zeros) {
  const float largest = largest_abundance(peaks);
  if (largest <= 0.0F) return peaks.clear();
  for (PeakPair& peak : peaks) peak.abundance = scaled(peak.abundance, largest);
  drop_zeros(peaks, zeros);
  merge_equal_mz(peaks, [](float a, float b) { return std::max(a, b); });
  keep_most_abundant(peaks);
}

void sum(std::vector<PeakPair>& peaks, ZeroPeaks zeros) {
  drop_zeros(peaks, zeros);
  merge_equal_mz(
      peaks, [](float a, float b) { return std::min(a + b, std::numeric_limits<float>::max()); });
  const float largest = largest_abundance(peaks);
  if (largest <= 0.0F) return peaks.clear();
  keep_most_abundant(peaks);
  for (PeakPair& peak : peaks) {
    if (peak.abundance > 0.0F) peak.abundance = std::max(1.0F, scaled(peak.abundance, largest));
  }
}

}  // namespace

void normalize_peak_list(std::vector<PeakPair>& peaks, const Normalization& rules) {
  if (rules.threshold > 0.0F) {
    const float cut = largest_abundance(peaks) * rules.threshold;
    std::erase_if(peaks, [cut](PeakPair peak) { return peak.abundance < cut; });
    if (rules.merge == PeakMerge::Sum) sort_by_abundance(peaks);
  }
  for (PeakPair& peak : peaks) peak.abundance = std::max(0.0F, peak.abundance);
  if (rules.merge == PeakMerge::Sum) {
    sum(peaks, rules.zeros);
  } else {
    keep_largest(peaks, rules.zeros);
  }
}

void store_peaks(SpectrumRecord& record, std::span<const PeakPair> peaks) {
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    record.mz[i] = peaks[i].mz;
    record.abundance[i] = static_cast<std::uint32_t>(peaks[i].abundance);
  }
  record.num_peaks = static_cast<std::int32_t>(peaks.size());
}

void store_zero_peak(SpectrumRecord& record) {
  constexpr PeakPair kZeroPeak[] = {{0, 0.0F}};
  store_peaks(record, kZeroPeak);
}

int scale_sort_peaks(SpectrumRecord& record) {
  struct WholePeak {
    std::int32_t mz;
    std::uint32_t abundance;
  };
  std::vector<WholePeak> peaks(has_valid_peak_count(record) ? record.num_peaks : 0);
  std::uint32_t largest = 0;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    peaks[i] = {static_cast<std::int32_t>(record.mz[i]), record.abundance[i]};
    largest = std::max(largest, peaks[i].abundance);
  }
  if (largest == 0) peaks.clear();
  merge_equal_mz(peaks, [](std::uint32_t a, std::uint32_t b) { return std::max(a, b); });

  constexpr double kRoundingAddend = 0.1;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    record.mz[i] = static_cast<std::uint32_t>(peaks[i].mz);
    record.abundance[i] =
        saturate<std::uint32_t>(peaks[i].abundance * double{kBasePeak} / largest + kRoundingAddend);
  }
  record.num_peaks = static_cast<std::int32_t>(peaks.size());
  return record.num_peaks;
}

}  // namespace radida::formats
