// The isotope patterns of chlorine and bromine, computed at compile time.
#include "chem/halogens/pattern.h"

#include <algorithm>

namespace radida::chem {
namespace {

// Fills a table at compile time with the pattern of each mix of up to eight chlorines and
// bromines, so that a lookup costs one array access. For each mix, the binomial shares of the
// light and heavy isotopes are summed by the number of heavy atoms, and the sums are then scaled
// so that the largest is 1000.
constexpr double kChlorine35 = 0.754;
constexpr double kChlorine37 = 0.246;
constexpr double kBromine79 = 0.5057;
constexpr double kBromine81 = 0.4943;
constexpr int kScale = 1000;

constexpr double power(double base, int exponent) {
  double result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

constexpr int binomial(int n, int k) {
  int result = 1;
  // The division leaves no remainder, because each step yields a binomial coefficient itself: for
  // n = 4 and k = 2, 1 * 3 / 1 = 3, then 3 * 4 / 2 = 6.
  for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return result;
}

/// In thousandths. Scores depend on each share being truncated on its own.
constexpr int share_of(Halogens all, Halogens heavy) {
  const int ways =
      binomial(all.chlorines, heavy.chlorines) * binomial(all.bromines, heavy.bromines);
  return static_cast<int>(ways * power(kBromine79, all.bromines - heavy.bromines) *
                          power(kBromine81, heavy.bromines) *
                          power(kChlorine35, all.chlorines - heavy.chlorines) *
                          power(kChlorine37, heavy.chlorines) * kScale);
}

constexpr HalogenPattern compute_pattern(Halogens all) {
  HalogenPattern pattern;
  for (int chlorines = 0; chlorines <= all.chlorines; ++chlorines) {
    for (int bromines = 0; bromines <= all.bromines; ++bromines) {
      // Either heavy isotope adds two, so mixes with equally many heavy atoms share a peak. One Cl
      // with one Br gives 381, 372 + 124 = 496, and 121, later scaled to 768, 1000 and 243.
      pattern.peaks[chlorines + bromines] += share_of(all, {chlorines, bromines});
    }
  }
  pattern.top = static_cast<int>(std::ranges::max_element(pattern.peaks) - pattern.peaks.begin());
  const int largest = pattern.peaks[pattern.top];
  for (int& peak : pattern.peaks) peak = peak * kScale / largest;
  // Rare combinations truncate to 0. With eight chlorines peaks 7 and 8 vanish, so length is 7.
  for (const int peak : pattern.peaks) {
    if (peak == 0) break;
    ++pattern.length;
    pattern.sum += peak;
  }
  return pattern;
}

constexpr auto kPatterns = [] {
  std::array<std::array<HalogenPattern, kMaxHalogens + 1>, kMaxHalogens + 1> patterns{};
  for (int chlorines = 0; chlorines <= kMaxHalogens; ++chlorines) {
    for (int bromines = 0; chlorines + bromines <= kMaxHalogens; ++bromines) {
      patterns[chlorines][bromines] = compute_pattern({chlorines, bromines});
    }
  }
  return patterns;
}();

}  // namespace

const HalogenPattern& halogen_pattern(Halogens halogens) {
  return kPatterns[halogens.chlorines][halogens.bromines];
}

}  // namespace radida::chem
