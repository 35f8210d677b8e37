// A hypothesis: that one cluster is the pattern of so many chlorines and bromines.
#pragma once

#include <optional>
#include <vector>

#include "chem/halogens/abundances.h"
#include "chem/halogens/clusters.h"
#include "chem/halogens/pattern.h"

namespace radida::chem {

/// From this score on a hypothesis is good enough to be a solution, or to speak for or against one.
inline constexpr int kSolutionScore = 850;

struct Hypothesis;

/// Joins two hypotheses whose ions differ by lost chlorine or bromine.
struct Link {
  const Hypothesis* other = nullptr;
  bool bridged = false;  ///< two smaller losses explain the same
};

struct Hypothesis {
  Halogens halogens{};
  int base_mz = 0;     ///< of the ion with all light isotopes
  int score = 0;       ///< how well the pattern matches, up to 1000
  int cluster_id = 0;  ///< from 1, in rising m/z
  Abundance top_abundance = 0;
  bool starts_cluster = false;  ///< the cluster has nothing but noise below base_mz
  std::vector<Link> up{};       ///< to the ions that it may come from
  std::vector<Link> down{};     ///< to those that it may decay to

  bool is_abundant() const { return top_abundance >= abundance_limit(base_mz); }
};

/// Places the pattern where it matches the cluster best. Nothing when that match is poor, or the
/// peaks contradict it. The cluster's ID and the links are left to the caller.
std::optional<Hypothesis> test_hypothesis(const Abundances& abundances, const Cluster& cluster,
                                          Halogens halogens);

}  // namespace radida::chem
