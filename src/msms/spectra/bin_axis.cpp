// The m/z axis cut into bins.
#include "msms/spectra/bin_axis.h"

#include <algorithm>

namespace radida::msms {
namespace {

// Does double duty in mixed(): the coarse part's bins are cut from it, and a tolerance in m/z at
// least this wide gets no mixed axis.
constexpr Tolerance kCoarseTolerance{45.0F};

/// Already so wide that no m/z is usable.
constexpr double kWidestHundredths = 1e12;

struct Division {
  double width;
  double bins;
};

/// Eight bins to the width, if their size allows it; too small a width grows to two bins.
Division divide(double width, double smallest_bin, double largest_bin) {
  // A width of 0.5 with limits of 0.00003 and 0.1 gives 8 bins of 0.0625; a width of 1.6 meets the
  // upper limit and gives 16 bins of 0.1. The 0.001 keeps a quotient that rounding left just under
  // a whole number from losing a bin to the floor.
  const double bin = std::clamp(width * 0.125, smallest_bin, largest_bin);
  width = std::max(width, bin * 2.0);
  return {width, std::floor(width / bin + 0.001)};
}

// Both scales widen the window by about the rounding error of a stored m/z, so that a peak exactly
// one tolerance away still matches.

BinScale linear_scale(double hundredths) {
  const auto [width, bins] = divide(hundredths * 0.01, 2.9802322387695312e-05, 0.1);
  const double window = (width / bins) * bins + 1.5050172805786133e-05;
  const double step = window / bins;
  return {false, bins, step, 1.0 / step, window};
}

BinScale logarithmic_scale(double hundredths) {
  // Equal steps in the logarithm are equal ratios of m/z. 2000 hundredths, or 20 ppm, give a width
  // of about 0.00002 and 8 bins of about 0.0000025.
  const auto [width, bins] = divide(std::log(1.0 + hundredths * 0.01 * 1e-6),
                                    std::log(1.0000000074505806), std::log(1.000125));
  const double step = (std::log(1.0000000037625432) + width) / bins;
  return {true, bins, step, 1.0 / step, std::exp(step * bins)};
}

BinNumber whole(double bins) { return round_half_up(bins); }

}  // namespace

BinScale BinScale::of(Tolerance tolerance) {
  // The test is false for NaN as well as for zero and negative values, so they all become 0, and
  // divide() widens that to two of the smallest bins.
  const double hundredths =
      tolerance.hundredths > 0.0F ? std::min<double>(tolerance.hundredths, kWidestHundredths) : 0.0;
  return tolerance.in_ppm ? logarithmic_scale(hundredths) : linear_scale(hundredths);
}

double BinScale::highest_usable_mz() const {
  const double margin = (bins_per_window + 2.0) * step;
  return logarithmic ? kHighestMz / std::exp(margin) : kHighestMz - margin;
}

std::optional<BinAxis> BinAxis::mixed(Tolerance tolerance) {
  if (!tolerance.in_ppm && tolerance.hundredths >= kCoarseTolerance.hundredths) return std::nullopt;
  BinAxis axis(tolerance);
  const BinScale coarse = BinScale::of(kCoarseTolerance);
  if (tolerance.in_ppm) {
    // The parts meet where their bins are equally wide.
    const double step = axis.scale_.step;
    const double last_mz = coarse.step / step;
    // Both parts give the seam the same position: last_mz over the coarse step is 1 / step, and
    // the offset takes the logarithmic position there to 1 / step too. A fine step of 0.000025 and
    // a coarse one of 0.05625 meet at m/z 2250, position 40000.
    axis.coarse_ = {coarse, last_mz, 1.0 / step, std::log(last_mz) / step - 1.0 / step,
                    last_mz >= axis.scale_.highest_usable_mz()};
  } else {
    axis.coarse_ = {coarse, kHighestMz, kHighestMz * coarse.inverse_step, 0.0, true};
  }
  return axis;
}

double BinAxis::mz_at(double position) const {
  if (is_coarse(position)) return std::max(position, 0.0) * coarse_->scale.step;
  if (!scale_.logarithmic) return position * scale_.step;
  return std::exp((position + log_offset()) * scale_.step);
}

double BinAxis::centre(BinNumber bin) const {
  const auto number = static_cast<double>(bin);
  if (is_coarse(number)) return (number + 0.5) * coarse_->scale.step;
  if (!scale_.logarithmic) return (number + 0.5) * scale_.step;
  return std::exp((number + log_offset() + 0.5) * scale_.step);
}

MzWindow BinAxis::window(double mz) const {
  MzWindow window{mz - scale_.window, mz + scale_.window};
  if (coarse_) {
    // The width in bins comes from the part where the middle lies, but mz_at() converts each edge
    // by the part that edge falls in.
    const double middle = position(mz);
    const double bins = (is_coarse(middle) ? coarse_->scale : scale_).bins_per_window;
    window = {mz_at(middle - bins), mz_at(middle + bins)};
  } else if (scale_.logarithmic) {
    window = {mz / scale_.window, mz * scale_.window};
  }
  window.low = std::max(window.low, 1.0);
  window.high = std::max(window.high, window.low);
  return window;
}

BinNumber BinAxis::reach() const {
  return saturate<std::int32_t>(
      (coarse_ && coarse_->covers_all ? coarse_->scale : scale_).bins_per_window);
}

BinWindow BinAxis::bin_window(BinNumber bin) const {
  if (!coarse_ || coarse_->covers_all) return {bin - reach(), bin + reach()};
  // A window that crosses the seam spends what is left of it in the other part's bins.
  const double below = coarse_->scale.bins_per_window;
  const double above = scale_.bins_per_window;
  const double seam = coarse_->last_bin;
  const auto number = static_cast<double>(bin);
  if (number <= seam) {
    // With 8 coarse bins below a seam at 8000 and 16 bins above it, bin 7998 spends 2 of its 8 on
    // the way up, so 0.75 of the window is left: 12 bins, up to 8012.
    const double left = 1.0 - (seam - number) / below;
    return {whole(number - below), whole(left > 0.0 ? left * above + seam : number + below)};
  }
  const double left = 1.0 - (number - seam) / above;
  return {whole(left > 0.0 ? seam - left * below : number - above), whole(number + above)};
}

MzWindow BinAxis::centres_between(MzWindow edges) const {
  constexpr double kJustBelow = 0.9999999999999716;
  const bool coarse = coarse_ && (!scale_.logarithmic || edges.low <= coarse_->last_mz);
  const BinScale& scale = coarse ? coarse_->scale : scale_;
  // A bin's centre lies half a step past its beginning, so both edges move up by that much. The
  // low edge is then lowered by a hair, so that rounding does not drop a bin that begins exactly
  // on it.
  const double half = scale.step * 0.5;
  if (!scale.logarithmic) return {(edges.low + half) * kJustBelow, edges.high + half};
  return {edges.low * std::exp(half) * kJustBelow, edges.high * std::exp(half)};
}

}  // namespace radida::msms
