// Which library spectra can have a peak matched at all.
#include "msms/matching/fragment_reach.h"

#include <algorithm>
#include <cmath>

#include "msms/spectra/nominal_peaks.h"
#include "msms/spectra/query.h"

namespace radida::msms {
namespace {

/// Beyond the widest window, where a window that crosses the seam of a mixed axis rounds outward.
constexpr BinNumber kSpareBins = 2;
/// Beyond so many numbers, a table of bits would take more of the processor's cache than its
/// lookups save over searching the stretches.
constexpr BinNumber kMostTabledNumbers = BinNumber{1} << 20;
constexpr int kWordBits = 64;

}  // namespace

void list_fragment_mzs(const SpectrumRecord& record, std::vector<double>& mzs) {
  const AccuratePeaks lines(record);
  if (lines.form() == PeakForm::Text) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::optional<PeakLine> line = parse_peak_line(lines.line(i));
      if (line && line->mz > 0.0) mzs.push_back(line->mz * kOneBitUp);
    }
    return;
  }
  const NominalPeaks nominal(record);
  for (int i = 0; i < nominal.size(); ++i) mzs.push_back(static_cast<double>(nominal[i].mz));
}

FragmentReach::FragmentReach(const BinnedSpectrum& query) : axis_(query.axis()) {
  const auto reach = static_cast<BinNumber>(std::ceil(axis_.widest_window_in_bins())) + kSpareBins;
  for (const Bin& bin : query.bins()) {
    const BinWindow window{bin.number - reach, bin.number + reach};
    if (!stretches_.empty() && window.low <= stretches_.back().high + 1) {
      stretches_.back().high = std::max(stretches_.back().high, window.high);
    } else {
      stretches_.push_back(window);
    }
  }
  if (stretches_.empty() || stretches_.back().high - stretches_.front().low >= kMostTabledNumbers) {
    return;
  }
  const BinNumber first = stretches_.front().low;
  reached_.assign(static_cast<std::size_t>((stretches_.back().high - first) / kWordBits + 1), 0);
  for (const BinWindow& stretch : stretches_) {
    for (BinNumber number = stretch.low; number <= stretch.high; ++number) {
      const auto offset = static_cast<std::size_t>(number - first);
      reached_[offset / kWordBits] |= std::uint64_t{1} << (offset % kWordBits);
    }
  }
}

bool FragmentReach::reaches(double mz) const {
  if (!(mz > 0.0) || stretches_.empty()) return false;
  const BinNumber bin = axis_.bin(mz);
  if (bin < stretches_.front().low || bin > stretches_.back().high) return false;
  if (!reached_.empty()) {
    const auto offset = static_cast<std::size_t>(bin - stretches_.front().low);
    return ((reached_[offset / kWordBits] >> (offset % kWordBits)) & 1U) != 0;
  }
  // The last stretch that begins at or below the bin, found without branches on the comparisons,
  // which the peaks of a spectrum would make at random.
  const BinWindow* last = stretches_.data();
  for (std::size_t count = stretches_.size(); count > 1;) {
    const std::size_t half = count / 2;
    last = last[half].low <= bin ? last + half : last;
    count -= half;
  }
  return bin <= last->high;
}

}  // namespace radida::msms
