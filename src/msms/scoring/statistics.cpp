// The distributions behind the peptide E-value.
#include "msms/scoring/statistics.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace radida::msms {
namespace {

// Squares the base once per binary digit of the exponent, so 5 multiplies in base and base^4. An
// exponent of 0 gives 1 even for base 0, which the first Poisson term needs when the mean is 0.
double power(double base, int exponent) {
  double result = 1.0;
  for (; exponent > 0; exponent /= 2) {
    if (exponent % 2 != 0) result *= base;
    base *= base;
  }
  return result;
}

}  // namespace

double erfc_approx(double x) {
  static constexpr std::array kHighestFirst = {0.17087277,  -0.82215223, 1.48851587,
                                               -1.13520398, 0.27886807,  -0.18628806,
                                               0.09678418,  0.37409196,  1.00002368};
  const double z = std::abs(x);
  // At 0 the series would give about 1.00000003, not exactly 1.
  if (z == 0.0) return 1.0;
  const double t = 1.0 / (1.0 + 0.5 * z);
  double series = 0.0;
  for (const double coefficient : kHighestFirst) series = t * (coefficient + series);
  const double tail = t * std::exp(-z * z - 1.26551223 + series);
  // The tail was computed for |x|; erfc(-z) = 2 - erfc(z) restores the sign.
  return x < 0.0 ? 2.0 - tail : tail;
}

double log_gamma(double x) {
  static constexpr std::array kCoefficients = {76.18009172947146,    -86.50532032941677,
                                               24.01409824083091,    -1.231739572450155,
                                               0.001208650973866179, -5.395239384953e-6};
  if (x <= 0.0) return 0.0;
  double series = 1.000000000190015;
  for (int i = 1; const double coefficient : kCoefficients) series += coefficient / (x + i++);
  // Dividing by x turns the series' gamma(x + 1) into gamma(x).
  return std::log(2.5066282746310005 * series / x) + (x + 0.5) * std::log(x + 5.5) - (x + 5.5);
}

double poisson_upper_tail(double mean, int count) {
  const double chance_of_none = std::exp(-mean);
  double below = 0.0;
  double previous = 0.0;
  for (int events = 0; events < count; ++events) {
    const double term = chance_of_none * power(mean, events) / std::exp(log_gamma(events + 1));
    // Cannot stop on the first pass or while the terms still rise towards the mean.
    if (term < below * std::numeric_limits<double>::epsilon()) break;
    below += term;
    // A mean of 0 gets here at once with `previous` still 0, so the result is 1e-300.
    if (below == 1.0) {
      below -= previous;
      break;
    }
    previous = term;
  }
  return 1.0 - below <= 0.0 ? 1e-300 : 1.0 - below;
}

double rank_sum_probability(int rank_sum, int count, int total) {
  const double mean = (total + 1.0) * count * 0.5;
  // Normal approximation: for 2 of 5 ranks the mean is 6 and the variance 3 * 6 / 6 = 3. It is 0
  // when none or all are drawn.
  const double deviation = std::sqrt((total - count) * mean / 6.0);
  if (deviation == 0.0) return 1.0;
  return (1.0 - erfc_approx((rank_sum - mean) / (std::numbers::sqrt2 * deviation)) + 1.0) * 0.5;
}

}  // namespace radida::msms
