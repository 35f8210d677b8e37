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
}

bool FragmentReach::reaches(double mz, Cursor& cursor) const {
  if (!(mz > 0.0) || stretches_.empty()) return false;
  const BinNumber bin = axis_.bin(mz);
  if (bin < stretches_.front().low || bin > stretches_.back().high) return false;
  // The last stretch that begins at or below the bin is no earlier than that of a lower bin.
  std::size_t last = bin >= cursor.bin ? cursor.stretch : 0;
  std::size_t step = 1;
  while (last + step < stretches_.size() && stretches_[last + step].low <= bin) {
    last += step;
    step *= 2;
  }
  // It is among the next `step`; found without branches on the comparisons, which the peaks of a
  // spectrum would make at random.
  const BinWindow* found = stretches_.data() + last;
  for (std::size_t count = std::min(step, stretches_.size() - last); count > 1;) {
    const std::size_t half = count / 2;
    found = found[half].low <= bin ? found + half : found;
    count -= half;
  }
  cursor = {bin, static_cast<std::size_t>(found - stretches_.data())};
  return bin <= found->high;
}

}  // namespace radida::msms
