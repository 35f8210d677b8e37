// Estimating the molecular weight of a query from its hits.
#include "engine/weight/weight_estimate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "engine/constraints/candidate_reader.h"
#include "engine/weight/molecular_ion.h"

namespace radida::engine {
namespace {

constexpr std::size_t kMostHits = 25;
/// Trial weights begin this far from the guessed molecular ion and rise by one.
constexpr int kFirstShift = -6;
constexpr int kTrials = 64;
/// How far below the guessed molecular ion the query is looked at, at most.
constexpr int kDepth = 64;
/// Room for isotope peaks above a molecular weight.
constexpr int kHeadroom = 10;
constexpr std::int64_t kMzEnd = 2000;
constexpr std::uint32_t kHighestAbundance = 1000;

struct Confidence {
  int above_score;
  double percent;
};

/// How often one of the candidates is right, by the best score in whole points.
constexpr Confidence kConfidences[] = {
    {89, 99.5}, {86, 99}, {80, 98}, {76, 97}, {73, 96}, {69, 95}, {66, 92}, {63, 91},
    {58, 90},   {54, 88}, {48, 85}, {45, 80}, {42, 75}, {36, 70}, {32, 65}, {26, 60},
    {22, 55},   {18, 45}, {14, 30}, {10, 20}, {6, 10},  {4, 5},
};

/// Abundances by m/z.
using Profile = std::vector<std::uint32_t>;

struct Trial {
  int shift = 0;
  float score = 0.0F;
};
using Trials = std::array<Trial, kTrials>;

Profile profile_of(const SpectrumRecord& spectrum) {
  Profile profile(kMzEnd);
  for (int peak = 0; peak < spectrum.num_peaks; ++peak) {
    if (spectrum.mz[peak] < kMzEnd) profile[spectrum.mz[peak]] = spectrum.abundance[peak];
  }
  return profile;
}

/// Peaks count the less, the further they lie below the molecular ion.
float distance_weight(std::int64_t distance) {
  return static_cast<float>(
      std::sqrt(std::sqrt(1.0 / static_cast<double>(std::max<std::int64_t>(distance, 0) + 2))));
}

/// A spectrum and the m/z from which its losses are counted.
struct Anchored {
  Profile profile;
  std::int64_t weight;
};

/// 0 to 100, for the query's weight being `shift` above the guess.
int shift_correlation(const Anchored& hit, const Anchored& query, int shift, std::int64_t depth) {
  double hit_sum = 0.0;
  double query_sum = 0.0;
  double product_sum = 0.0;
  std::int64_t hit_mz = hit.weight + kHeadroom;
  for (std::int64_t mz = query.weight + shift + kHeadroom;
       mz > query.weight - depth && mz > 0 && hit_mz > 0; --mz, --hit_mz) {
    if (mz >= kMzEnd || hit_mz >= kMzEnd) continue;
    const std::uint32_t in_query = query.profile[mz];
    const std::uint32_t in_hit = hit.profile[hit_mz];
    const std::uint32_t stronger = std::max(in_query, in_hit);
    if (stronger == 0 || stronger > kHighestAbundance) continue;
    float weight = distance_weight(query.weight - mz);
    if (shift == 0) weight *= weight;
    const double x = std::sqrt(static_cast<float>(in_hit)) * weight;
    const double y = std::sqrt(static_cast<float>(in_query)) * weight;
    hit_sum += x;
    query_sum += y;
    product_sum += std::sqrt(x * y);
  }
  if (hit_sum == 0.0 || query_sum == 0.0) return 0;
  return static_cast<int>(100.0 * (product_sum * product_sum) / (hit_sum * query_sum));
}

/// A hit counts half as much for every 75 that its match factor lies below the best.
std::vector<double> hit_weights(std::span<const std::int32_t> match_factors) {
  constexpr double kHalvingDrop = 75.0;
  std::vector<double> weights;
  for (const double match : match_factors)
    weights.push_back(std::exp2((match - match_factors.front()) / kHalvingDrop));
  return weights;
}

void add_shift_scores(LibrarySet& libraries, const Anchored& query, std::span<const Locator> hits,
                      std::span<const double> weights, Trials& trials) {
  const double total_weight = std::accumulate(weights.begin(), weights.end(), 0.0);
  if (!std::isfinite(total_weight)) return;
  CandidateReader reader(libraries, std::nullopt);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (reader.read(hits[i]) != Status::Ok || reader.spectrum().mw == 0) continue;
    const Anchored hit{profile_of(reader.spectrum()), reader.spectrum().mw};
    const std::int64_t depth = std::min<std::int64_t>(hit.weight / 2, kDepth);
    for (Trial& trial : trials) {
      if (trial.shift >= depth) break;
      const double share =
          shift_correlation(hit, query, trial.shift, depth) * weights[i] / total_weight;
      trial.score = static_cast<float>(trial.score + share);
    }
  }
}

double confidence_percent(int best_score) {
  for (const Confidence& row : kConfidences) {
    if (best_score / 10 > row.above_score) return row.percent;
  }
  return 0.0;
}

WeightCandidates mw_candidates(Trials trials, std::int64_t guess) {
  std::ranges::stable_sort(trials, std::greater{}, &Trial::score);
  WeightCandidates candidates;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    candidates[i].weight =
        saturate<std::int32_t>(std::max<std::int64_t>(guess + trials[i].shift, 0));
    candidates[i].score = saturate<std::int32_t>(trials[i].score * 10.0);
  }
  const int best_score = candidates.front().score;
  const auto likelihood = [&](const WeightCandidate& candidate) {
    return std::exp((candidate.score - best_score) / 50.0);
  };
  double total = 0.0;
  for (const WeightCandidate& candidate : candidates) total += likelihood(candidate);
  for (WeightCandidate& candidate : candidates) {
    candidate.confidence = saturate<std::int32_t>(likelihood(candidate) *
                                                  confidence_percent(best_score) / total * 10.0);
  }
  return candidates;
}

}  // namespace

WeightCandidates estimate_mw(LibrarySet& libraries, const SpectrumRecord& query,
                             std::span<const Locator> hits,
                             std::span<const std::int32_t> match_factors) {
  Trials trials;
  for (int i = 0; i < kTrials; ++i) trials[i].shift = kFirstShift + i;
  const std::int64_t guess = guess_molecular_ion(query);
  if (guess != 0) {
    const std::vector<double> weights =
        hit_weights(match_factors.first(std::min(hits.size(), kMostHits)));
    add_shift_scores(libraries, {profile_of(query), guess}, hits, weights, trials);
  }
  return mw_candidates(trials, guess);
}

}  // namespace radida::engine
