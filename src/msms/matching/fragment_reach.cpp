// Which library spectra can have a peak matched at all.
#include "msms/matching/fragment_reach.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <span>

#include "msms/spectra/nominal_peaks.h"
#include "msms/spectra/query.h"

namespace radida::msms {
namespace {

/// Beyond the widest window, where a window that crosses the seam of a mixed axis rounds outward.
constexpr BinNumber kSpareBins = 2;

/// The last of the stretches, from `start` on, that begins at or below `key`; the one at `start`
/// must. The last look of a series mostly ended near, so it looks there first.
template <typename Stretch, typename Key>
std::size_t last_beginning_by(std::span<const Stretch> stretches, Key Stretch::*begin, Key key,
                              std::size_t start) {
  std::size_t last = start;
  std::size_t step = 1;
  while (last + step < stretches.size() && stretches[last + step].*begin <= key) {
    last += step;
    step *= 2;
  }
  // It is among the next `step`; found without branches on the comparisons, which the peaks of a
  // spectrum would make at random.
  const Stretch* found = stretches.data() + last;
  for (std::size_t count = std::min(step, stretches.size() - last); count > 1;) {
    const std::size_t half = count / 2;
    found = found[half].*begin <= key ? found + half : found;
    count -= half;
  }
  return static_cast<std::size_t>(found - stretches.data());
}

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

bool bins_rise_with_mz(const BinAxis& axis) {
  const BinScale& scale = axis.scale();
  return !axis.is_mixed() && !scale.logarithmic && scale.inverse_step > 0.0 &&
         std::isfinite(scale.inverse_step);
}

double least_mz_in_bin(const BinAxis& axis, BinNumber bin) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (axis.bin(0.0) >= bin) return 0.0;
  if (axis.bin(kInfinity) < bin) return kInfinity;
  // The bit patterns of doubles from 0 up ascend with their values. The bin of `below` is below
  // `bin`, and that of `above` is not.
  auto below = std::bit_cast<std::uint64_t>(0.0);
  auto above = std::bit_cast<std::uint64_t>(kInfinity);
  while (above - below > 1) {
    const std::uint64_t middle = below + (above - below) / 2;
    (axis.bin(std::bit_cast<double>(middle)) >= bin ? above : below) = middle;
  }
  return std::bit_cast<double>(above);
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
  if (!bins_rise_with_mz(axis_)) return;
  for (const BinWindow& stretch : stretches_) {
    mz_stretches_.push_back(
        {least_mz_in_bin(axis_, stretch.low), least_mz_in_bin(axis_, stretch.high + 1)});
  }
  cells_ = MzCells(mz_stretches_);
}

bool FragmentReach::any_reaches(std::span<const double> mzs, std::span<const double> shifts) const {
  constexpr std::size_t kMostShifts = 3;
  if (shifts.size() > kMostShifts) {
    return std::ranges::any_of(
        shifts, [&](double shift) { return any_reaches(mzs, std::span(&shift, 1)); });
  }
  const MzCells::View cells = cells_.view();
  std::array<Cursor, kMostShifts> cursors{};
  for (const double mz : mzs) {
    for (std::size_t i = 0; i < shifts.size(); ++i) {
      const double shifted = mz + shifts[i];
      if (cells.may_hold(shifted) && reaches_in_full(shifted, cursors[i])) return true;
    }
  }
  return false;
}

bool FragmentReach::reaches_in_full(double mz, Cursor& cursor) const {
  if (!(mz > 0.0) || stretches_.empty()) return false;
  if (mz_stretches_.empty() || !std::isfinite(mz)) return reaches_by_bin(mz, cursor);
  if (mz < mz_stretches_.front().from || mz >= mz_stretches_.back().until) return false;
  const std::size_t found = last_beginning_by(std::span(mz_stretches_), &MzInterval::from, mz,
                                              mz >= cursor.mz ? cursor.stretch : 0);
  cursor = {mz, std::numeric_limits<BinNumber>::max(), found};
  return mz < mz_stretches_[found].until;
}

bool FragmentReach::reaches_by_bin(double mz, Cursor& cursor) const {
  const BinNumber bin = axis_.bin(mz);
  if (bin < stretches_.front().low || bin > stretches_.back().high) return false;
  const std::size_t found = last_beginning_by(std::span(stretches_), &BinWindow::low, bin,
                                              bin >= cursor.bin ? cursor.stretch : 0);
  cursor = {mz, bin, found};
  return bin <= stretches_[found].high;
}

}  // namespace radida::msms
