// All hypotheses about one spectrum, ranked within their clusters and linked by losses.
#pragma once

#include <span>
#include <vector>

#include "chem/halogens/hypothesis.h"

namespace radida::chem {

/// The hypotheses about one cluster, the best first. Never empty.
using RankedCluster = std::span<const Hypothesis>;

/// Owns the hypotheses, which point to each other.
class Evidence {
 public:
  explicit Evidence(const Abundances& abundances);
  Evidence(const Evidence&) = delete;
  Evidence& operator=(const Evidence&) = delete;

  /// About the highest cluster, where the molecular ion is expected; the best first.
  std::span<const Hypothesis> primary() const { return all().first(primary_count_); }
  /// About all others: cluster by cluster, the highest first.
  std::span<const Hypothesis> secondary() const { return all().subspan(primary_count_); }
  std::span<const Hypothesis> all() const { return hypotheses_; }
  const std::vector<RankedCluster>& secondary_clusters() const { return secondary_clusters_; }

  /// Whether the cluster is the highest or one of the three below it.
  bool is_high(int cluster_id) const { return cluster_count_ - cluster_id <= 3; }

  /// Whether the spectrum shows the lone halogen itself: Cl, HCl or Br.
  bool shows_ion_of(Halogens lone) const {
    return lone.chlorines > 0 ? shows_chlorine_ion_ : shows_bromine_ion_;
  }

  /// The most chlorines, and the most bromines, that any one link loses.
  Halogens largest_losses() const { return largest_losses_; }

 private:
  std::vector<Hypothesis> test_cluster(const Abundances& abundances, const Cluster& cluster);
  void link_by_losses();
  void mark_bridged_links();

  std::vector<Hypothesis> hypotheses_;
  std::size_t primary_count_ = 0;
  std::vector<RankedCluster> secondary_clusters_;
  int cluster_count_ = 0;
  bool shows_chlorine_ion_ = false;
  bool shows_bromine_ion_ = false;
  Halogens largest_losses_;
};

/// By score, then the heavier ion, then fewer chlorines.
bool scores_higher(const Hypothesis& a, const Hypothesis& b);

}  // namespace radida::chem
