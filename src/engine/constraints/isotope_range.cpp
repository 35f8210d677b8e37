// The constraint on a formula's strongest isotope peaks.
#include "engine/constraints/isotope_range.h"

#include <algorithm>

#include "storage/formula/isotope_pattern.h"
#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

// Computes a formula's isotope pattern, keeps its strongest peaks and asks whether one that is
// strong enough lies within the bounds. Answers are kept by formula, so the pattern is calculated
// once for each distinct one. They hold only for this object's peak count and bounds.
constexpr std::size_t kMostPeaksTried = 16;
/// Peaks below 5 % of the strongest do not count.
constexpr double kNegligibleAbundance = 0.04999;

}  // namespace

bool IsotopeRange::formula_peak_in_range(std::string_view formula) {
  if (formula.empty()) return false;
  auto known = answers_.find(formula);
  if (known == answers_.end())
    known = answers_.emplace(formula, pattern_reaches_range(formula)).first;
  return known->second;
}

bool IsotopeRange::pattern_reaches_range(std::string_view formula) const {
  std::optional<IsotopePattern> pattern = calc_isotope_pattern(formula);
  // A formula without a pattern is out of range, and that answer is remembered too.
  if (!pattern) return false;
  std::vector<IsotopePeak>& peaks = pattern->peaks;
  std::ranges::stable_sort(peaks, std::greater{}, &IsotopePeak::abundance);
  peaks.resize(std::min({peaks.size(), peak_count_, kMostPeaksTried}));
  return std::ranges::any_of(peaks, [&](const IsotopePeak& peak) {
    // The mass takes the packed form of the bounds, so that one equal to a bound compares as
    // equal.
    const std::uint32_t mass = dbl_to_packed_f32(peak.mass);
    return peak.abundance > kNegligibleAbundance && low_ <= mass && mass <= high_;
  });
}

}  // namespace radida::engine
