// The peptide match probability, from the position of each matched ion in its series and the rank
// of each matched peak among all query peaks.
#include "reference/peptide_evalue.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace radida::reference {
namespace {

// In daltons. Line by line the code works in hundredths, so this becomes 60, and the window around
// an ion is twice that, 120.
constexpr double kToleranceDa = 0.6;
constexpr double kMachineEpsilon = 2.220446049250313e-16;
// Stands in for a tail that rounding has brought to 0 or below, so that a product with it stays
// positive and its logarithm finite.
constexpr double kSmallestTail = 1e-300;

// Ion series as the statistic codes them; C-terminal ones open with a terminal position, and
// N-terminal ones leave out their first position.
constexpr std::uint8_t kYCode = 4;
constexpr std::uint8_t kBCode = 1;
constexpr std::uint8_t kNoSeries = 6;

// Codes 3 to 5 count as C-terminal. The code for peaks without a series, 6, must stay outside this
// range.
bool is_c_terminal(std::uint8_t code) { return code >= 3 && code <= 5; }

// What series_positions makes of a position and expected_hits weighs. Matched is an interim state:
// the second pass there turns it into RunStart, InRun or AfterRun, while Terminal and Excluded
// stay as they are.
enum class Kind { Unmatched, Matched, RunStart, AfterRun, InRun, Excluded, Terminal };

struct Ranked {
  std::uint32_t intensity;
  std::uint32_t mz;  ///< hundredths
  std::uint8_t code;
  int position;
};

struct Position {
  Kind kind = Kind::Unmatched;
  int tolerance = 0;  ///< hundredths
  double density = 0;
};

// Chebyshev fit, fractional error below 1.2e-7.
double erfc_fit(double x) {
  const double z = std::fabs(x);
  // The fit only comes close to 1 here, so the exact value is returned.
  if (z == 0) return 1.0;
  const double t = 1 / (1 + 0.5 * z);
  const double poly =
      -1.26551223 +
      t * (1.00002368 +
           t * (0.37409196 +
                t * (0.09678418 +
                     t * (-0.18628806 +
                          t * (0.27886807 +
                               t * (-1.13520398 +
                                    t * (1.48851587 + t * (-0.82215223 + t * 0.17087277))))))));
  const double ans = t * std::exp(-z * z + poly);
  // The fit holds for |x|; a negative x follows from erfc(-x) = 2 - erfc(x).
  return x < 0 ? 2 - ans : ans;
}

// The natural logarithm of the gamma function for x above 0, so that exp of the value at i + 1 is
// i factorial. Other arguments give 0.
double lanczos_log_gamma(double x) {
  if (x <= 0) return 0;
  const double ser = 1.000000000190015 + 76.18009172947146 / (x + 1) - 86.50532032941677 / (x + 2) +
                     24.01409824083091 / (x + 3) - 1.231739572450155 / (x + 4) +
                     0.001208650973866179 / (x + 5) - 5.395239384953e-6 / (x + 6);
  return std::log(2.5066282746310005 * ser / x) + (x + 0.5) * std::log(x + 5.5) - (x + 5.5);
}

// Squares the base once per binary digit of the exponent and multiplies in those whose digit is 1:
// exponent 5 takes base and base^4. Exponent 0 gives 1 for any base. The exponent must not be
// negative, as the cast would make it huge.
double integer_power(double base, int exponent) {
  double result = 1;
  double square = base;
  for (unsigned e = static_cast<unsigned>(exponent); e != 0; e >>= 1) {
    if ((e & 1U) != 0) result *= square;
    square *= square;
  }
  return result;
}

// The Poisson chance of n or more hits when mu are expected: 1 minus the terms for 0 to n - 1
// hits. For mu = 2 and n = 2 that is 1 - 0.135 - 0.271 = 0.594.
double at_least(double mu, int n) {
  if (n < 1) return 1.0;
  double sum = 0;
  double prev = 0;
  const double e = std::exp(-mu);
  for (int i = 0; i < n; ++i) {
    const double term = e * integer_power(mu, i) / std::exp(lanczos_log_gamma(i + 1.0));
    // Terms this small no longer change the sum. They rise until i reaches about mu, so this does
    // not stop the loop before the largest one.
    if (term < sum * kMachineEpsilon) break;
    sum += term;
    if (sum == 1.0) {
      sum -= prev;
      break;
    }
    prev = term;
  }
  const double rest = 1 - sum;
  return rest <= 0 ? kSmallestTail : rest;
}

// Normal approximation of the rank-sum statistic: the chance that n peaks drawn from total have a
// rank sum this low. With total 10 and n 2, the mean m is 11 and the deviation s 3.83; the two
// strongest peaks, rank sum 3, give about 0.018.
double ranks_this_low(int rank_sum, int n, int total) {
  if (n == 0) return 1.0;
  const double m = static_cast<std::int32_t>((total + 1) * n) * 0.5;
  const double s = std::sqrt((total - n) * m / 6.0);
  // When every peak is matched, the rank sum can take just one value and says nothing.
  if (s == 0) return 1.0;
  return (1.0 - erfc_fit((rank_sum - m) / (std::sqrt(2.0) * s)) + 1.0) * 0.5;
}

/// The positions of one series, classified by what is matched before them.
std::vector<Position> series_positions(const std::vector<Ranked>& matched, std::uint8_t code,
                                       int length) {
  // The length must be at least 1, since position 0 is read below even without a match.
  std::vector<Position> positions(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    Position& here = positions[static_cast<std::size_t>(i)];
    // The matched peaks come strongest first, so of several on one position the strongest decides.
    const auto found = std::ranges::find_if(
        matched, [&](const Ranked& r) { return r.code == code && r.position == i; });
    if (found != matched.end() && found->intensity > 0) {
      here.kind = Kind::Matched;
      if ((i == 0 && is_c_terminal(code)) || (i == length - 1 && !is_c_terminal(code))) {
        here.kind = Kind::Terminal;
      }
    }
    // Overrides a match, so this position is left out of the expected hits in either case.
    if (i == 0 && !is_c_terminal(code)) here.kind = Kind::Excluded;
  }
  if (positions[0].kind == Kind::Matched) positions[0].kind = Kind::RunStart;
  // Goes from left to right because each kind depends on the final kind before it. Matches at 0 to
  // 4 of a longer C-terminal series become Terminal, RunStart, InRun, AfterRun, InRun.
  for (std::size_t i = 1; i < positions.size(); ++i) {
    if (positions[i].kind != Kind::Matched) continue;
    const Kind before = positions[i - 1].kind;
    if (before == Kind::RunStart || before == Kind::AfterRun) {
      positions[i].kind = Kind::InRun;
    } else if (before == Kind::InRun) {
      positions[i].kind = Kind::AfterRun;
    } else {
      positions[i].kind = Kind::RunStart;
    }
  }
  return positions;
}

// Sums the hits that chance alone would bring: per position, the window on both sides times the
// peak density, plus the extras for matches within a run or at the terminus.
double expected_hits(const std::map<int, std::vector<Position>>& series, double terminal_extra,
                     double run_extra) {
  double mu = 0;
  for (const auto& [key, positions] : series) {
    for (const Position& p : positions) {
      if (p.kind == Kind::Excluded) continue;
      mu += p.tolerance * 2.0 * p.density;
      if (p.kind == Kind::InRun) mu += run_extra / 19.0;
      if (p.kind == Kind::Terminal) mu += terminal_extra * 0.5;
    }
  }
  return mu;
}

std::uint8_t code_of(Series series) {
  switch (series) {
    case Series::Y:
      return kYCode;
    case Series::B:
      return kBCode;
    case Series::None:
      break;
  }
  return kNoSeries;
}

}  // namespace

// Multiplies two chances: that the matched peaks rank this high among all peaks, and that at least
// as many matches fall into the ion windows at random.
double match_probability(const PeptideMatch& match) {
  std::vector<Ranked> ranked;
  for (const QueryPeak& peak : match.peaks) {
    // Rounding to whole intensities and hundredths of m/z comes before the sort, so peaks that
    // differ by less can tie.
    ranked.push_back({static_cast<std::uint32_t>(static_cast<std::int64_t>(peak.intensity + 0.5)),
                      static_cast<std::uint32_t>(static_cast<std::int32_t>(peak.mz * 100 + 0.5)),
                      code_of(peak.series), peak.position});
  }
  // On equal intensity, matched peaks go first and so get the lower ranks, which lowers the
  // probability.
  std::ranges::stable_sort(ranked, [](const Ranked& a, const Ranked& b) {
    if (a.intensity != b.intensity) return a.intensity > b.intensity;
    if ((a.code != kNoSeries) != (b.code != kNoSeries)) return a.code != kNoSeries;
    return a.mz > b.mz;
  });
  std::vector<Ranked> matched;
  int rank_sum = 0;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    if (ranked[i].code == kNoSeries) continue;
    matched.push_back(ranked[i]);
    // Ranks start at 1 and count the unmatched peaks in between as well.
    rank_sum += static_cast<int>(i) + 1;
  }
  const int n = static_cast<int>(matched.size());
  if (match.mass < 0 || n == 0) return 1.0;

  std::map<int, std::vector<Position>> series;
  // Peaks per hundredth of a dalton. 50 peaks over a mass of 1000 give 0.0005, hence 0.06 hits per
  // position; 10 residues have 10 + 9 counted positions, so mu is 1.14.
  const double density = static_cast<double>(ranked.size()) / (match.mass * 100);
  for (const std::uint8_t code : {kYCode, kBCode}) {
    std::vector<Position>& positions = series[code + 8] =
        series_positions(matched, code, match.length);
    for (Position& p : positions) {
      p.density = density;
      p.tolerance = static_cast<int>(kToleranceDa * 100);
    }
  }
  const double mu = expected_hits(series, 0.0, 0.0);
  return ranks_this_low(rank_sum, n, static_cast<int>(ranked.size())) * at_least(mu, n);
}

double log_evalue(const PeptideMatch& match) {
  const double p = match_probability(match);
  return p > 0 ? std::log10(p) : 0.0;
}

double replicate_factor(double probability) {
  // Written as a negation so that a value that is not a number also gives the neutral factor.
  if (!(probability > 0)) return 1.0;
  const double odds = probability / (1 - probability);
  // Odds of 1 in 10000 give a factor of 1, and smaller odds a larger one: 1e-12 gives 10. A
  // probability of 1 has infinite odds and gives 0.
  return 1 / std::pow(odds * 10000, 0.125);
}

}  // namespace radida::reference
