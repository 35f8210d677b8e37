// Precursor windows.
#include "engine/comparison/precursor_window.h"

#include <algorithm>
#include <cmath>

#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

// The low end is raised to 1, so a window that reaches down to 0 or below does not take in key 0.
KeyWindow key_window(double low, double high) {
  return {std::max(saturate<std::uint32_t>(low), 1U), saturate<std::uint32_t>(high)};
}

}  // namespace

// A value below 1 in the options counts as unset. The query's own value is returned unchecked and
// may be 0, so has_precursor_window() still has to test the result.
std::uint32_t search_precursor(const SpectrumRecord& query, const MsmsOptions& options) {
  return is_at_least_one(options.precursor_mz) ? options.precursor_mz : query.precursor_mz;
}

bool has_precursor_window(const SearchOptions& options, std::uint32_t precursor) {
  // From 0.75 to 1 a value only says that there is a precursor.
  const bool stated =
      is_at_least_one(precursor) || (precursor > 0 && precursor < kUnstatedPrecursorHundredths);
  return options.letter == SearchLetter::Msms && options.msms.precursor_window && stated;
}

// Either an any-precursor search or a window is enough to go by. With neither, even a
// low-resolution library gets exact binning.
msms::Binning binning_for(Features library, const SearchOptions& options, std::uint32_t precursor) {
  const bool any_precursor = options.letter == SearchLetter::Msms && options.msms.any_precursor;
  const bool mixed = library.has(Feature::LowResolution) &&
                     (any_precursor || has_precursor_window(options, precursor));
  return mixed ? msms::Binning::Mixed : msms::Binning::Exact;
}

// Both ends belong to the window. The first test keeps out a spectrum without a precursor even
// when a wide tolerance takes `low` to 0 or less.
bool MzWindow::contains(std::uint32_t precursor) const {
  const double mz = stored_value_to_dbl(precursor);
  return is_at_least_one(precursor) && low <= mz && mz <= high;
}

MzWindow precursor_window(std::uint32_t precursor, Tolerance tolerance) {
  if (is_hundredths(precursor)) {
    constexpr double kHalfHundredth = 0.005;
    const double mz = stored_value_to_dbl(precursor);
    // A stored 50000 stands for anything from 499.995 to 500.005, so the window is that wide even
    // with a tolerance of 0.
    const double width = std::max(tolerance.at(mz), kHalfHundredth);
    return {mz - width, mz + width};
  }
  // The neighbouring packed values on both sides bound what packing may have rounded away. The
  // tolerance is taken at the upper one and used for both sides, since a ppm width grows with m/z.
  const double above = packed_f32_to_dbl(precursor + 1);
  const double width = tolerance.at(above);
  return {packed_f32_to_dbl(precursor - 1) - width, above + width};
}

KeyWindow precursor_key_window(std::uint32_t precursor, Tolerance tolerance) {
  if (is_hundredths(precursor)) {
    // All of this is in hundredths: 20 ppm at 50000 is 1, which gives the keys 49999 to 50001. As
    // `width` is a double, the subtraction below can go negative instead of wrapping, and
    // key_window() then lifts it to 1.
    const double width =
        std::floor((tolerance.in_ppm ? tolerance.at(precursor) : tolerance.hundredths) + 0.5);
    return key_window(precursor - width, precursor + width);
  }
  const MzWindow window = precursor_window(precursor, tolerance);
  constexpr double kHalfRoundsDown = 0.499999;
  // A bound that ends in exactly half a hundredth stays with the lower key: 500.005 becomes
  // 50000.999999, where adding a full half would reach 50001.
  return key_window(window.low * 100.0 + kHalfRoundsDown, window.high * 100.0 + kHalfRoundsDown);
}

}  // namespace radida::engine
