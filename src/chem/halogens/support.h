// How the lower clusters speak for or against a hypothesis about the whole molecule.
#pragma once

#include <span>
#include <vector>

#include "chem/halogens/evidence.h"

namespace radida::chem {

/// Up to three of the secondary clusters that can be relied on, the highest first: abundant ones in
/// the upper half of the spectrum, and those that losses link to others.
std::vector<RankedCluster> select_supporting_clusters(const Evidence& evidence, int highest_mz,
                                                      Abundance least_abundance);

/// A mean of scores, weighted by the top abundances of their clusters.
class MeanScore {
 public:
  /// Counts the hypothesis as if it scored `bonus` more.
  void add(const Hypothesis& hypothesis, int bonus = 0) {
    weight_ += hypothesis.top_abundance;
    sum_ += (hypothesis.score + bonus) * hypothesis.top_abundance;
  }

  /// So many percent of the mean, truncated once; 0 without scores.
  int percent(int share) const {
    return weight_ == 0 ? 0 : static_cast<int>(sum_ * share / (weight_ * 100));
  }
  int value() const { return percent(100); }
  Abundance weighted_sum() const { return sum_; }

 private:
  Abundance weight_ = 0;
  Abundance sum_ = 0;
};

struct Consistency {
  bool confirmed = false;  ///< some cluster can be a fragment of the ion
  MeanScore support;       ///< of those that also match well
  /// The highest convincing cluster that cannot be a fragment.
  const Hypothesis* contradiction = nullptr;
};

Consistency test_consistency(const Hypothesis& ion, std::span<const RankedCluster> clusters,
                             const Evidence& evidence);

}  // namespace radida::chem
