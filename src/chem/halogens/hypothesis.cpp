// Scores an isotope pattern against a cluster, and checks it against the single peaks.
#include "chem/halogens/hypothesis.h"

#include <algorithm>
#include <cstdlib>

namespace radida::chem {
namespace {

constexpr int kPerfectScore = 1000;
constexpr int kLowestScore = 600;
/// Below this a single chlorine is easily mistaken for the isotopes of other elements.
constexpr int kClearChlorineScore = 800;

/// What the pattern, put at `base_mz`, leaves unexplained is taken off. Every share is truncated.
Abundance score_at(const Abundances& abundances, const Cluster& cluster,
                   const HalogenPattern& pattern, int base_mz) {
  Abundance total = 0;
  for (int mz = cluster.start_mz; mz < cluster.end_mz(); mz += 2) total += abundances[mz];
  if (total == 0) return 0;
  const auto share_at = [&](int mz) { return abundances[mz] * kPerfectScore / total; };

  Abundance score = kPerfectScore;
  for (int k = 0; k < pattern.length; ++k) {
    score -= std::abs(share_at(base_mz + 2 * k) - pattern.peaks[k] * kPerfectScore / pattern.sum);
  }
  for (int mz = cluster.start_mz; mz < base_mz; mz += 2) score -= share_at(mz);
  for (int mz = base_mz + 2 * pattern.length; mz < cluster.end_mz(); mz += 2) score -= share_at(mz);
  return score;
}

Hypothesis best_placement(const Abundances& abundances, const Cluster& cluster, Halogens halogens) {
  const HalogenPattern& pattern = halogen_pattern(halogens);
  const int aligned = cluster.top_mz - 2 * pattern.top;
  Hypothesis best{.halogens = halogens, .top_abundance = abundances[cluster.top_mz]};
  for (int base = aligned - 2 * std::max(pattern.top, 1); base <= aligned + 2; base += 2) {
    const Abundance score = score_at(abundances, cluster, pattern, base);
    if (score <= best.score) continue;
    best.score = static_cast<int>(score);
    best.base_mz = base;
  }
  return best;
}

/// Whether atoms can make up what the ion weighs beyond its halogens: H, C to CH3, C2 and more.
bool is_possible_remainder(int mass) {
  return mass == 0 || mass == 1 || (mass >= 12 && mass <= 15) || mass >= 24;
}

/// Compares the peaks of a placed pattern one by one. Its arithmetic is in single precision.
class PeakCheck {
 public:
  PeakCheck(const Abundances& abundances, const Hypothesis& hypothesis)
      : abundances_(abundances),
        pattern_(halogen_pattern(hypothesis.halogens)),
        base_mz_(hypothesis.base_mz),
        last_peak_(hypothesis.halogens.count()),
        scale_(static_cast<float>(1000.0 / static_cast<double>(hypothesis.top_abundance))) {}

  bool has_all_peaks() const {
    for (int k = 0; k <= last_peak_; ++k) {
      if (before(k + 1) > std::max(observed(k), observed(k + 1)) || is_missing(k)) return false;
    }
    return true;
  }

  bool has_peaks_in_order() const {
    for (int k = 0; k < last_peak_; ++k) {
      for (int j = k + 1; j <= last_peak_; ++j) {
        if (is_overtaken(k, j) || is_overtaken(j, k)) return false;
      }
    }
    return true;
  }

 private:
  Abundance observed(int k) const { return abundances_[base_mz_ + 2 * k]; }
  /// The odd peak in front of peak k.
  Abundance before(int k) const { return abundances_[base_mz_ + 2 * k - 1]; }
  float expected(int k) const { return static_cast<float>(pattern_.peaks[k]) / scale_; }

  /// Absent, or drowned by its neighbour, although it should be seen.
  bool is_missing(int k) const {
    const auto wanted = static_cast<Abundance>(expected(k));
    if (wanted <= 0 || (observed(k) > 0 && 2 * observed(k) >= before(k))) return false;
    if (k == 0) return observed(k) < before(k) || wanted > kNoiseLevel;
    // The first half of a pattern is held to the stricter level, unless it is the widest.
    const bool strict = k <= last_peak_ / 2 && last_peak_ < kMaxHalogens;
    return wanted > (strict ? kNoiseLevel : kGuaranteedLevel);
  }

  /// Whether a well visible peak that should be the larger of two is clearly the smaller.
  bool is_overtaken(int large, int small) const {
    if (pattern_.peaks[large] <= pattern_.peaks[small]) return false;
    const int small_margin = pattern_.peaks[small] / 10;
    const int large_margin = pattern_.peaks[large] / 10;
    return scaled(small) - static_cast<float>(small_margin) >
               scaled(large) + static_cast<float>(large_margin) &&
           expected(large) > kGuaranteedLevel;
  }

  float scaled(int k) const { return static_cast<float>(observed(k)) * scale_; }

  const Abundances& abundances_;
  const HalogenPattern& pattern_;
  int base_mz_;
  int last_peak_;
  float scale_;  ///< brings the cluster's top to the pattern's
};

bool is_doubtful_chlorine(const Abundances& abundances, const Hypothesis& hypothesis) {
  return hypothesis.halogens == Halogens{.chlorines = 1} &&
         hypothesis.score < kClearChlorineScore &&
         abundances[hypothesis.base_mz + 2] < abundances[hypothesis.base_mz + 1];
}

bool is_noise_below(const Abundances& abundances, const Cluster& cluster, int base_mz) {
  for (int mz = cluster.start_mz; mz < base_mz; mz += 2) {
    if (abundances[mz] > kNoiseLevel) return false;
  }
  return true;
}

}  // namespace

std::optional<Hypothesis> test_hypothesis(const Abundances& abundances, const Cluster& cluster,
                                          Halogens halogens) {
  if (halogens.mass() > cluster.top_mz + 2) return std::nullopt;
  Hypothesis hypothesis = best_placement(abundances, cluster, halogens);
  const int base = hypothesis.base_mz;
  if (hypothesis.score < kLowestScore || !is_possible_remainder(base - halogens.mass()) ||
      abundances[base - 1] > abundances[base] || is_doubtful_chlorine(abundances, hypothesis)) {
    return std::nullopt;
  }
  const PeakCheck check(abundances, hypothesis);
  if (!check.has_all_peaks() || !check.has_peaks_in_order()) return std::nullopt;
  hypothesis.starts_cluster = is_noise_below(abundances, cluster, base);
  return hypothesis;
}

}  // namespace radida::chem
