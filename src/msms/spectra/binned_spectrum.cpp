// The query as the bins that hold its peaks.
#include "msms/spectra/binned_spectrum.h"

#include <algorithm>

namespace radida::msms {

// Only the last bin is compared, so a peak out of order could open a second bin with the same
// number and break the searches, which need bins_ and numbers_ ascending.
void BinnedSpectrum::add(double mz, double intensity) {
  const BinNumber number = axis_.bin(mz);
  if (bins_.empty() || bins_.back().number != number) {
    bins_.push_back({number, axis_.centre(number), 0.0, 0.0, peak_count_});
    numbers_.push_back(number);
    strongest_in_last_bin_ = 0.0;
  }
  Bin& bin = bins_.back();
  bin.intensity += intensity;
  bin.root = std::sqrt(bin.intensity);
  // Of equally strong peaks the first keeps the bin: with intensities 3, 7 and 7, strongest_peak
  // names the second peak.
  if (intensity > strongest_in_last_bin_) {
    strongest_in_last_bin_ = intensity;
    bin.strongest_peak = peak_count_;
  }
  ++peak_count_;
}

std::size_t BinnedSpectrum::first_with_centre(double mz) const {
  return std::ranges::lower_bound(bins_, mz, {}, &Bin::centre) - bins_.begin();
}

BinnedSpectrum::IndexRange BinnedSpectrum::find_bins_in_range(MzWindow window) const {
  const MzWindow centres = axis_.centres_between(window);
  const std::size_t first = first_with_centre(centres.low);
  return IndexRange(first, std::max(first, first_with_centre(centres.high)));
}

}  // namespace radida::msms
