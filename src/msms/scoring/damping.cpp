// Damping of dominant pairs.
#include "msms/scoring/damping.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "msms/scoring/intensity_classes.h"

namespace radida::msms {
namespace {

/// A pair's raw intensities as fractions of the strongest of their spectra.
struct Heights {
  double lower;
  double higher;
};

Heights heights_of(Match match, std::span<const Bin> bins, const Pass& pass) {
  const double library = pass.total(match, &LibraryPeak::intensity) / pass.top.library.raw;
  const double query = bins[match.bin].intensity / pass.top.query.raw;
  return {std::min(library, query), std::max(library, query)};
}

/// The factor that turns a lead of `ratio` over the next pair into about its logarithm.
double compression(double ratio) {
  return ratio >= 1.0001 ? (std::log((ratio - 1.0) * 4.0 + 1.0) * 0.25 + 1.0) / ratio : 1.0;
}

/// A pair that is strong on one side only is evidence of a mismatch, and is not damped away.
double pair_damping_floor(Heights heights) {
  // The floor rises steeply where the higher side nears 1 / 3.45 of the strongest, and is half
  // there.
  constexpr double kSteepness = 3.45;
  const double steep = std::pow(kSteepness * heights.higher, 4);
  return std::sqrt(std::max(1.0 - heights.lower, 0.0)) * steep / (steep + 1.0);
}

/// The weaker a pair, the further its ratio may be corrected; a base peak's not at all.
double within_leeway(double factor, Heights heights) {
  const double least = 1.0 - (1.0 - heights.higher) * 0.25;
  return factor > 1.0 ? std::min(factor, 1.0 / least) : std::max(least, factor);
}

/// The factor that undoes some of an `excess`: none with a `rest` of 1, and all with one of 0.
double correction(double excess, double rest) {
  const double pull = 1.0 - rest;
  if (excess >= 1.0) return 1.0 / (pull * excess + rest);
  return excess > 0.0 ? pull / excess + rest : 1e32;
}

void scale_peaks(Match match, double factor, Pass& pass) {
  for (LibraryPeak& peak : pass.peaks_of(match)) peak.weighted *= factor;
}

struct DampedPair {
  MatchedPair pair;
  double factor;
};

/// Takes the pair out of the sums of the two spectra.
void lower(DampedPair& damped, Pass& pass) {
  auto& [pair, factor] = damped;
  scale_peaks(pair.match, factor, pass);
  pass.bins[pair.match.bin].weighted *= factor;
  pass.sums.product -= (1.0 - factor) * pair.product;
  pass.sums.query -= pair.query;
  pass.sums.library -= pair.library;
  pair.query *= factor;
  pair.library *= factor;
}

/// Puts it back, nearer to the ratio that library and query have without it.
void rebalance(const DampedPair& damped, double ratio, std::span<const Bin> bins, Pass& pass) {
  const auto& [pair, factor] = damped;
  const double rest = 1.0 - (1.0 - factor) * (1.0 - factor);
  const double excess = std::sqrt(pair.query / pair.library * ratio);
  const double change = within_leeway(correction(excess, rest), heights_of(pair.match, bins, pass));
  pass.sums.query += change * pair.query;
  pass.sums.library += pair.library / change;
  scale_peaks(pair.match, 1.0 / change, pass);
  pass.bins[pair.match.bin].weighted *= change;
}

/// How hard the other pairs are evened out: the more so, the greater the dominant pairs' `lead`.
double pull_of(double lead) {
  // Stiffness falls from its most at a lead of 2 or less towards its least for a lead far above.
  constexpr double kMostStiffness = 500.0;
  constexpr double kLeastStiffness = 10.0;
  double stiffness = kMostStiffness;
  if (lead > 2.0) {
    const double closeness = std::pow(2.0 / lead, 8);
    stiffness =
        (2.0 - closeness) * closeness * (kMostStiffness - kLeastStiffness) + kLeastStiffness;
  }
  return 1.0 / (stiffness * stiffness);
}

void even_out(Match match, double pull, std::span<const Bin> bins, Pass& pass) {
  double& query = pass.bins[match.bin].weighted;
  const double library = pass.total(match, &LibraryPeak::weighted);
  const double ratio = library / query;
  const double squared = ratio * ratio;
  const double wanted =
      ratio >= 1.0 ? 1.0 / (squared * pull + 1.0 - pull) : pull / squared + 1.0 - pull;
  const double change = within_leeway(fourth_root(wanted), heights_of(match, bins, pass));
  pass.sums.library += library * change - library;
  pass.sums.query += query / change - query;
  query /= change;
  scale_peaks(match, change, pass);
}

}  // namespace

bool damp_dominant_peaks(std::span<const Bin> bins, const UnmatchedSums& unmatched, Pass& pass) {
  const TopThree<MatchedPair>& top = pass.top.pairs;
  if (top[1].product == 0.0) return false;
  double lead = top[0].product / top[1].product;
  std::array<DampedPair, 2> best{{{top[0], compression(lead)}, {top[1], 1.0}}};
  const std::span damped(best.data(), top[2].product > 0.0 ? 2 : 1);
  if (damped.size() == 2) {
    const double second_lead = top[1].product / top[2].product;
    lead *= second_lead;
    best[1].factor = compression(second_lead);
    best[0].factor *= best[1].factor;
    for (auto& [pair, factor] : best) {
      factor = std::max(factor, pair_damping_floor(heights_of(pair.match, bins, pass)));
    }
  }

  for (DampedPair& pair : damped) lower(pair, pass);
  const double ratio = (pass.sums.library + unmatched.library) /
                       (pass.sums.query + unmatched.query - unmatched.query_noise);
  for (const DampedPair& pair : damped) rebalance(pair, ratio, bins, pass);

  const double pull = pull_of(lead);
  for (const Match& match : pass.matches) {
    const bool is_damped =
        match.bin == damped.front().pair.match.bin || match.bin == damped.back().pair.match.bin;
    if (!is_damped) even_out(match, pull, bins, pass);
  }
  return true;
}

}  // namespace radida::msms
