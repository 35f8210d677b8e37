// Where the comparison of two spectra begins.
#include "msms/spectra/low_limit.h"

#include <algorithm>

namespace radida::msms {
namespace {

// Settles the m/z from which two spectra are compared, by the sign of the option: the earlier
// start, the later one, or a value between them. For the last two, starts that differ only within
// tolerance count as one peak, and the lower is taken so that neither half of the pair is cut off.
constexpr double kHalfUnit = 0.5;

template <typename T>
T median(T a, T b, T c) {
  return std::clamp(c, std::min(a, b), std::max(a, b));
}

/// Whether two different m/z values may be the same peak.
bool are_one_peak(double a, double b, const BinAxis& axis) {
  const auto [low, high] = std::minmax(a, b);
  return low < high && low >= axis.window(high).low && high - low < kHalfUnit;
}

double later_start(const SpectrumStarts& starts, const BinAxis& axis) {
  constexpr double kJustBelow = 0.9999999999999996;
  const double query = starts.query.exact;
  const double library = starts.library.exact;
  if (are_one_peak(query, library, axis)) return std::min(query, library);
  const double other = starts.library_in_range;
  if (other > axis.window(query).low && query > other && query - other < kHalfUnit) {
    // A hair below that library peak rather than on it, so that it stays inside the range.
    return other * kJustBelow;
  }
  return std::max(query, library);
}

}  // namespace

Limit common_low_mz(Limit option, const SpectrumStarts& starts, const BinAxis& axis) {
  const double query = starts.query.exact;
  const double library = starts.library.exact;
  if (option.exact > 0.0) {
    return {std::min(query, library),
            std::min(saturate<std::int64_t>(library), starts.query.whole)};
  }
  if (option.exact == 0.0) {
    const double start = later_start(starts, axis);
    return {start, round_half_up(start)};
  }
  const double wanted = -option.exact;
  // With starts of 100.00 and 100.01 as one peak and an option of -120, the median would be 100.01
  // and lose the lower peak.
  const bool share_first_peak =
      std::max(query, library) < wanted && are_one_peak(query, library, axis);
  return {share_first_peak ? std::min(query, library) : median(query, library, wanted),
          median(starts.query.whole, starts.library.whole, -option.whole)};
}

double lower_edge(double mz, const BinAxis& axis) {
  return std::max(axis.window(mz).low, mz - kHalfUnit);
}

}  // namespace radida::msms
