// The score of small molecules and glycopeptides.
#include "msms/scoring/combined_score.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "msms/scoring/intensity_classes.h"

namespace radida::msms {
namespace {

/// From so many matched peaks on, more add no confidence.
constexpr double kEnoughPeaks = 6.0;

// The product sums square roots of query times library, so the two sums need no squaring: 9 and 4
// with a product of 6 give 1. An empty spectrum gives 0 instead of a division by zero.
double cosine(const Totals& totals) {
  const double norm = totals.query * totals.library;
  return norm > 0.0 ? totals.product / std::sqrt(norm) : 0.0;
}

/// A geometric mean that minds the library's unmatched peaks seven times as much as the query's.
double coverage(double query, double library) {
  // The exponents come to 1/8 for the query and 7/8 for the library: a library half matched gives
  // about 0.55, a query half matched about 0.92.
  return query > 0.0 && library > 0.0 ? fourth_root(std::sqrt(query) * std::pow(library, 3.5))
                                      : 0.0;
}

/// Whether enough is matched to believe that what is not is largely noise.
bool is_noisy(const IntensityClasses& query) {
  return query.peaks().matched > 3.9 &&
         query.noise_peaks().unmatched() >= 0.3 * query.peaks().unmatched();
}

/// When the only pair is both spectra's base peak: the cosine with it cut down to near the next.
std::optional<double> cosine_of_lone_pair(const TopPeaks& top, const Totals& totals) {
  constexpr double kGreatestLead = 1.3;
  const auto is_base_peak = [](double value, const TopThree<double>& strongest) {
    return std::abs(value - strongest[0]) < 0.05 * strongest[0];
  };
  // With strongest peaks of 100 and 20, the value becomes 26. Without a second peak the limit is 0
  // and the value stays.
  const auto cut = [](double value, const TopThree<double>& strongest) {
    const double limit = kGreatestLead * strongest[1];
    return limit > 0.0 && strongest[0] > limit ? limit : value;
  };
  const MatchedPair& pair = top.pairs[0];
  if (!is_base_peak(pair.library, top.library.weighted) ||
      !is_base_peak(pair.query, top.query.weighted)) {
    return std::nullopt;
  }
  const double library = cut(pair.library, top.library.weighted);
  const double query = cut(pair.query, top.query.weighted);
  // The pair's old share is taken out of each sum and the cut one put in, so the unmatched peaks
  // weigh more than before.
  const double value =
      cosine({.query = totals.query - pair.query + query,
              .library = totals.library - pair.library + library,
              .product = std::sqrt(library * query) + totals.product - pair.product});
  return value > 0.0 && value <= 1.0 ? std::optional(value) : std::nullopt;
}

// One peak gives 0.364, three about 0.75, and the curve reaches 1 at six, so there is no jump
// where it is capped.
double confidence(double peaks) {
  if (peaks < 1.0) return 0.3;
  return peaks < kEnoughPeaks ? std::log(peaks) * 0.355 + 0.364 : 1.0;
}

}  // namespace

double discounted(double dot_product, double covered, double peaks) {
  // At 1 the odds have no finite value, so a perfect dot product is returned whatever the
  // coverage.
  if (dot_product >= 1.0) return 1.0;
  // Runs from 0 at one peak to 1 at six. For a dot product of 0.8 and a coverage of 0.5, six peaks
  // give a weight of 0.4 and a result of 0.67; one peak gives 0.3 and 0.6.
  const double trust = std::clamp((peaks - 1.0) / (kEnoughPeaks - 1.0), 0.0, 1.0);
  const double weight =
      ((1.0 - trust) * (covered * covered) + (1.0 + trust) * covered) * 0.5 * dot_product;
  return weight > 0.0 ? weight / (weight + 1.0 - dot_product) : 0.0;
}

CombinedScore combine_score_probabilities(const Pass& pass, const Evidence& evidence) {
  IntensityClasses library(pass.top.library.weighted[0]);
  library.add(pass.peaks);
  IntensityClasses query(pass.top.query.weighted[0]);
  query.add(pass.bins);

  Totals totals = evidence.totals;
  double dot_product = 0.0;
  double covered = 0.0;
  if (is_noisy(query)) {
    totals.query -= kNoiseWrittenOff * query.noise_intensity().unmatched();
    dot_product = std::min(cosine(totals), 1.0);
    covered = coverage(query.matched_fraction_above_noise(), library.matched_fraction());
  } else {
    const std::size_t matches = pass.matches.size();
    dot_product = std::min(match_factor(totals) / 100.0, 1.0);
    covered = coverage(query.unmatched_penalty(matches) * query.matched_fraction(),
                       library.matched_fraction() * library.unmatched_penalty(matches));
  }

  // The smaller count, since several library peaks can share one bin: three of them in a single
  // bin still count as one match.
  const double matched = std::min(library.peaks().matched, query.peaks().matched);
  // Damping leaves the top pairs at their old values, which could not be exchanged within damped
  // sums.
  if (!evidence.is_damped && matched == 1.0) {
    dot_product = cosine_of_lone_pair(pass.top, totals).value_or(dot_product);
  }
  const double peaks = matched + (evidence.precursors_agree ? 1.0 : 0.0);
  return {100.0 * dot_product, 100.0 * confidence(peaks) * discounted(dot_product, covered, peaks)};
}

}  // namespace radida::msms
