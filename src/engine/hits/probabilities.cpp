// How likely each hit is the query's compound.
#include "engine/hits/probabilities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace radida::engine {
namespace {

// Turns the match factors of a ranked hit list into odds and shares. Two tables give the odds that
// the compound is there at all; a third weighs each compound against the one before it, and
// share_out() scales such weights to a fixed total. The MS/MS path uses no table and takes its
// weights from odds that the hits already carry. Only the first hit of a compound is weighed, so
// `firsts` must be as long as `hits` and made for the same order.
constexpr int kPerfectMatch = 1000;
/// The tables have an entry for every so many units of the match factor.
constexpr int kStep = 10;

// clang-format off
/// By the distance of the best match from a perfect one. The last entry holds from there on.
constexpr std::array kByBestMatch = {
    0.76,   0.7576, 0.755,  0.7525, 0.75,   0.7467, 0.7416, 0.7348, 0.7235, 0.7075,
    0.6824, 0.6374, 0.6,    0.569,  0.5342, 0.4958, 0.4749, 0.4699, 0.4442, 0.3934,
    0.39,   0.385,  0.355,  0.3422, 0.2949, 0.288,  0.285,  0.2829, 0.266,  0.2485,
    0.2443, 0.2397, 0.2207, 0.2177, 0.2119, 0.21,   0.2032, 0.2,    0.2,    0.2,
    0.1863, 0.1724, 0.17,   0.17,   0.17,   0.165,  0.165,  0.165,  0.165,  0.16,
    0.16,   0.16,   0.16,   0.155,  0.155,  0.155,  0.155,  0.15,   0.15,   0.15,
    0.15,   0.15,   0.145,  0.145,  0.145,  0.14,   0.14,   0.14,   0.14,   0.135,
    0.135,  0.135,  0.13,   0.13,   0.13,   0.13,   0.125,  0.125,  0.125,  0.125,
    0.12,
};

/// By the largest drop in the list. The last entry holds from there on.
constexpr std::array kByLargestDrop = {
    0.183, 0.235, 0.252, 0.284, 0.325, 0.359, 0.391, 0.406, 0.453, 0.481,
    0.521, 0.533, 0.575, 0.608, 0.613, 0.628, 0.631, 0.632, 0.661, 0.662,
    0.666, 0.68,  0.69,  0.695, 0.721, 0.73,  0.731, 0.747, 0.756, 0.765,
    0.768, 0.77,  0.775, 0.78,  0.781, 0.79,  0.805, 0.82,  0.825, 0.83,
    0.835, 0.84,  0.845, 0.85,  0.855, 0.86,  0.865, 0.87,  0.875, 0.88,
};

/// How likely a compound is against the one before it, for drops of 5, 15, 25 and so on.
constexpr std::array kRatioByDrop = {
    0.8654, 0.6304, 0.465,  0.3473, 0.2626, 0.2011, 0.1559, 0.1224, 0.0973, 0.0783,
    0.0638, 0.0526, 0.044,  0.0372, 0.0319, 0.0276, 0.024,  0.02,   0.016,  0.014,
    0.013,
};
// clang-format on

double look_up(std::span<const double> table, int difference) {
  // Rounds down to a step and stops at both ends of the table. A best match of 870 is 130 from
  // perfect and reads entry 13, 0.569. A negative difference reads entry 0.
  return table[std::min<std::size_t>(std::max(difference, 0) / kStep, table.size() - 1)];
}

// Interpolates between rows: a drop of 20 lies halfway between 15 and 25 and gives (0.6304 +
// 0.465) / 2 = 0.5477. Below 5 the ratio falls in a straight line from 1 at no drop to the first
// entry.
double ratio_for(int drop) {
  constexpr int kFirstDrop = 5;
  constexpr int kHopelessDrop = 200;
  if (drop < kFirstDrop) return 1.0 - (1.0 - kRatioByDrop[0]) * drop / kFirstDrop;
  // This also keeps `row + 1` inside the table: a drop of 199 gives row 19, and entry 20 is the
  // last.
  if (drop >= kHopelessDrop) return 0.01;
  const int row = (drop - kFirstDrop) / kStep;
  const double fraction = static_cast<double>((drop - kFirstDrop) % kStep) / kStep;
  return kRatioByDrop.at(row) - (kRatioByDrop.at(row) - kRatioByDrop.at(row + 1)) * fraction;
}

int match_of(const Hit& hit) { return hit.values.scores.match; }

int largest_drop(std::span<const Hit> hits, const FirstHits& firsts) {
  int largest = 0;
  int previous = match_of(hits.front());
  for (std::size_t i = 1; i < hits.size(); ++i) {
    // Further spectra of a compound already seen are no step to another compound, so they neither
    // count nor move `previous`.
    if (firsts[i] != i) continue;
    largest = std::max(largest, previous - match_of(hits[i]));
    previous = match_of(hits[i]);
  }
  return largest;
}

/// Divides `total` among the compounds. `weights` are 0 for all but the first hit of each.
void share_out(double total, std::span<const double> weights, std::span<Hit> hits,
               const FirstHits& firsts) {
  double sum = 0.0;
  for (const double weight : weights) sum += weight;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    // A first hit stands before its repeats, so its probability is already set when they copy it.
    hits[i].probability = firsts[i] == i ? saturate<std::int32_t>(total * weights[i] / sum)
                                         : hits[firsts[i]].probability;
  }
}

constexpr double kCertain = 10000.0;

}  // namespace

std::int32_t top_hit_probability(std::span<const Hit> hits, const FirstHits& firsts) {
  if (hits.empty() || match_of(hits.front()) <= 0) return 0;
  const double by_match = look_up(kByBestMatch, kPerfectMatch - match_of(hits.front()));
  double odds = by_match / (1.0 - by_match);
  const int drop = largest_drop(hits, firsts);
  // A lone hit has no drop to judge by. Entries below 0.5, for drops under 100, lower the odds and
  // the others raise them.
  if (hits.size() > 1 && drop < kPerfectMatch) {
    const double by_drop = look_up(kByLargestDrop, drop);
    odds = odds * by_drop / (1.0 - by_drop);
  }
  // A best match of 800 on its own has odds of 0.39 / 0.61, about 0.64, and gives about -156.
  return saturate<std::int32_t>((odds < 1.0 ? -1.0 / odds : odds) * 100.0);
}

void assign_hit_probabilities(std::span<Hit> hits, const FirstHits& firsts) {
  if (hits.empty()) return;
  std::vector<double> weights(hits.size());
  weights.front() = 1.0;
  std::size_t previous = 0;
  for (std::size_t i = 1; i < hits.size(); ++i) {
    if (firsts[i] != i) continue;
    // Ratios multiply down the list. Matches of 900, 880 and 860 weigh 1, 0.5477 and 0.3, since
    // each drop is 20.
    weights[i] = ratio_for(match_of(hits[previous]) - match_of(hits[i])) * weights[previous];
    previous = i;
  }
  share_out(kCertain, weights, hits, firsts);
}

void assign_msms_probabilities(std::span<Hit> hits, const FirstHits& firsts) {
  if (hits.empty()) return;
  const double best = hits.front().values.odds;
  std::vector<double> weights(hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (firsts[i] == i) weights[i] = hits[i].values.odds / best;
  }
  // Best odds of 3 leave 3 / 4 of the total, 7500, to share. With a second compound at odds of 1,
  // the two get 5625 and 1875.
  share_out(best / (best + 1.0) * kCertain, weights, hits, firsts);
}

void weigh_odds_by_replicates(std::span<Hit> hits) {
  if (hits.empty()) return;
  const double best = hits.front().values.odds;
  for (Hit& hit : hits) {
    // Seventeen replicates double the odds and two leave them alone. A single one must be passed
    // over, as the power of 0 would wipe out its odds.
    if (hit.values.replicates > 1) hit.values.odds *= std::pow(hit.values.replicates - 1, 0.25);
  }
  // Every hit is scaled by the same factor, so the others can end up lower when the first has many
  // replicates.
  const double rescale = best / hits.front().values.odds;
  for (Hit& hit : hits) hit.values.odds *= rescale;
}

}  // namespace radida::engine
