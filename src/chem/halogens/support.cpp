// How the lower clusters speak for or against a hypothesis about the whole molecule.
#include "chem/halogens/support.h"

#include <algorithm>
#include <tuple>

namespace radida::chem {
namespace {

// Picks up to three lower clusters to rely on, then tests a candidate ion against the clusters it
// is given. The choice favours the strongest cluster of the upper half, then those that links tie
// to others. In the test, a cluster with a hypothesis that can be a fragment of the ion confirms
// it, and one without may contradict it. Both steps read the links and cluster IDs of Evidence,
// and their results point into it, so it must be complete beforehand and outlive them.
constexpr std::size_t kWantedSupports = 3;

/// Clusters within one such step of abundance count as equally strong.
constexpr Abundance kAbundanceStep = 250;

// What a hypothesis is worth as a fragment, beyond its score.
constexpr int kFittingBonus = 200;
constexpr int kLinkedBonus = 100;
// Goes to the hypotheses linked to a fragment, not to the fragment itself, and only if that has
// links both up and down.
constexpr int kChainBonus = 300;
/// Per link, when the hypothesis is sought that stands for a contradicting cluster.
constexpr int kRepresentativeBonus = 250;

// The least top abundances at which a cluster can contradict a solution.
constexpr Abundance kContradictsUnlinked = 100;
constexpr Abundance kContradictsLinkedOneWay = 50;

struct StrongCluster {
  int id = 0;
  // The top abundance in whole steps: 510 and 740 both give 2, so the links decide between them.
  Abundance abundance_class = 0;
  std::size_t up_links = 0;
};

struct StrongClusters {
  std::vector<StrongCluster> upper_half;  ///< those that match well; the strongest first
  bool any_in_lower_half = false;
};

// The optional count doubles as a flag: it stays empty until some hypothesis of the cluster is
// both good and abundant, and then holds the most up links among such hypotheses. The front can
// supply the abundance because all hypotheses of a cluster share its top.
std::optional<StrongCluster> as_strong_cluster(RankedCluster cluster) {
  std::optional<std::size_t> up_links;
  for (const Hypothesis& hypothesis : cluster) {
    if (hypothesis.score >= kSolutionScore && hypothesis.is_abundant()) {
      up_links = std::max(up_links.value_or(0), hypothesis.up.size());
    }
  }
  if (!up_links) return std::nullopt;
  return StrongCluster{cluster.front().cluster_id, cluster.front().top_abundance / kAbundanceStep,
                       *up_links};
}

StrongClusters find_strong_clusters(const Evidence& evidence, int highest_mz,
                                    Abundance least_abundance) {
  StrongClusters strong;
  for (const RankedCluster cluster : evidence.secondary_clusters()) {
    const Hypothesis& best = cluster.front();
    if (!best.is_abundant() || best.top_abundance < least_abundance) continue;
    // Clusters come highest first, so the first abundant one below the middle ends the search.
    // Those skipped above as too weak don't set the flag.
    strong.any_in_lower_half = best.base_mz < highest_mz / 2;
    if (strong.any_in_lower_half) break;
    if (const auto noted = as_strong_cluster(cluster)) strong.upper_half.push_back(*noted);
  }
  // The IDs are swapped between the two sides, so that on a tie the lower ID comes first: 4 before
  // 6. As IDs differ, the order is fully determined.
  std::ranges::sort(strong.upper_half, [](const StrongCluster& a, const StrongCluster& b) {
    return std::tie(a.abundance_class, a.up_links, b.id) >
           std::tie(b.abundance_class, b.up_links, a.id);
  });
  return strong;
}

/// The first few different clusters that are offered.
class Selection {
 public:
  void offer(int cluster_id) {
    // Once the places are taken, later offers are ignored, so the order of the calls is the order
    // of preference. A repeated cluster takes no second place.
    if (ids_.size() < kWantedSupports && !has(cluster_id)) ids_.push_back(cluster_id);
  }

  template <typename Predicate>
  void offer_if(std::span<const Hypothesis> hypotheses, Predicate predicate) {
    for (const Hypothesis& hypothesis : hypotheses) {
      if (predicate(hypothesis)) offer(hypothesis.cluster_id);
    }
  }

  bool has(int cluster_id) const { return std::ranges::count(ids_, cluster_id) > 0; }

 private:
  std::vector<int> ids_;
};

bool is_in_chain(const Hypothesis& hypothesis) {
  return !hypothesis.up.empty() && !hypothesis.down.empty();
}

bool is_linked(const Hypothesis& hypothesis) {
  return !hypothesis.up.empty() || !hypothesis.down.empty();
}

// Leaves out bridged links, whose loss is already explained by two smaller ones. Without direct
// links the mean is 0.
MeanScore direct_links(std::span<const Link> links, int bonus) {
  MeanScore mean;
  for (const Link& link : links) {
    if (!link.bridged) mean.add(*link.other, bonus);
  }
  return mean;
}

bool fits_into(const Hypothesis& fragment, const Hypothesis& ion) {
  return fragment.halogens.is_within(ion.halogens) && fragment.base_mz <= ion.base_mz;
}

/// 0 when the hypothesis does not confirm the ion.
int value_as_fragment(const Hypothesis& fragment, const Hypothesis& ion) {
  if (!fits_into(fragment, ion)) return 0;
  // A single halogen counts only if nothing above noise lies below its pattern in the cluster.
  if (fragment.halogens.count() == 1 && !fragment.starts_cluster) return 0;

  const int lost_halogen_mass = ion.halogens.mass() - fragment.halogens.mass();
  // The fragment and the halogens it lacks must not outweigh the ion. For an ion at 200 with two
  // chlorines, a fragment at 165 with one fits (165 + 35 = 200), but one at 170 gives 205 and
  // counts only if it is linked.
  if (fragment.base_mz + lost_halogen_mass > ion.base_mz) {
    return is_linked(fragment) ? kLinkedBonus + fragment.score : 0;
  }
  const int bonus = is_in_chain(fragment) ? kChainBonus : 0;
  // Each direction adds a mean, so many links don't outweigh a few good ones. A fragment of score
  // 900 in a chain, linked up to 880 and down to 860, is worth 200 + 900 + 1180 + 1160 = 3440.
  return kFittingBonus + fragment.score + direct_links(fragment.up, bonus).value() +
         direct_links(fragment.down, bonus).value();
}

// Uses sums rather than means, so each direct link adds weight by its abundance. A score of 900 at
// abundance 100 gives 90000, and a link to a score of 800 at 200 adds 1050 * 200 = 210000. On a
// tie the better ranked hypothesis wins.
const Hypothesis& representative_of(RankedCluster cluster) {
  return *std::ranges::max_element(cluster, {}, [](const Hypothesis& hypothesis) {
    return hypothesis.score * hypothesis.top_abundance +
           direct_links(hypothesis.up, kRepresentativeBonus).weighted_sum() +
           direct_links(hypothesis.down, kRepresentativeBonus).weighted_sum();
  });
}

// The better a hypothesis is linked, the less abundance it needs: none in particular within a
// chain, 50 with links in one direction, 100 without links, and then also two halogens or more.
bool is_convincing(const Hypothesis& hypothesis) {
  if (hypothesis.score < kSolutionScore) return false;
  if (is_in_chain(hypothesis)) return true;
  if (is_linked(hypothesis)) return hypothesis.top_abundance >= kContradictsLinkedOneWay;
  return hypothesis.top_abundance >= kContradictsUnlinked && hypothesis.halogens.count() > 1;
}

/// Null unless the cluster speaks against the ion.
const Hypothesis* contradiction_in(RankedCluster cluster, const Hypothesis& ion,
                                   const Evidence& evidence) {
  const auto fits = [&](const Hypothesis& fragment) { return fits_into(fragment, ion); };
  // One hypothesis that fits, however low its score, keeps the cluster from contradicting. Such a
  // cluster may still fail to confirm, and then has no say.
  if (!evidence.is_high(cluster.front().cluster_id) || std::ranges::any_of(cluster, fits)) {
    return nullptr;
  }
  const Hypothesis& representative = representative_of(cluster);
  return is_convincing(representative) ? &representative : nullptr;
}

}  // namespace

std::vector<RankedCluster> select_supporting_clusters(const Evidence& evidence, int highest_mz,
                                                      Abundance least_abundance) {
  const StrongClusters strong = find_strong_clusters(evidence, highest_mz, least_abundance);
  Selection selection;
  // Offered first and without a test for is_high, so the strongest cluster always has a place.
  if (!strong.upper_half.empty()) selection.offer(strong.upper_half.front().id);
  selection.offer_if(evidence.secondary(), is_in_chain);
  for (const StrongCluster& cluster : strong.upper_half) {
    if (strong.any_in_lower_half && evidence.is_high(cluster.id)) selection.offer(cluster.id);
  }
  // Hypotheses with up links go before those with down links, and both only fill places that are
  // still free.
  selection.offer_if(evidence.secondary(), [&](const Hypothesis& hypothesis) {
    return evidence.is_high(hypothesis.cluster_id) && !hypothesis.up.empty();
  });
  selection.offer_if(evidence.secondary(), [&](const Hypothesis& hypothesis) {
    return evidence.is_high(hypothesis.cluster_id) && !hypothesis.down.empty();
  });

  // Filtering a copy restores the order of the evidence, highest first, whatever the order of the
  // offers.
  std::vector<RankedCluster> clusters = evidence.secondary_clusters();
  std::erase_if(clusters,
                [&](RankedCluster cluster) { return !selection.has(cluster.front().cluster_id); });
  return clusters;
}

Consistency test_consistency(const Hypothesis& ion, std::span<const RankedCluster> clusters,
                             const Evidence& evidence) {
  const auto value_of = [&](const Hypothesis& fragment) {
    return value_as_fragment(fragment, ion);
  };
  Consistency result;
  for (const RankedCluster cluster : clusters) {
    // Clusters can be selected for their links alone, so weak ones do arrive here. They neither
    // confirm nor contradict.
    if (!cluster.front().is_abundant()) continue;
    const Hypothesis& best = *std::ranges::max_element(cluster, {}, value_of);
    if (value_of(best) > 0) {
      result.confirmed = true;
      // The bare score counts here, without bonuses. An ion can therefore be confirmed while its
      // support stays empty and yields 0.
      if (best.score >= kSolutionScore) result.support.add(best);
    } else if (result.contradiction == nullptr) {
      // The first contradiction is kept, which is the highest one only if the clusters come
      // highest first. It can stand beside a confirmation by another cluster.
      result.contradiction = contradiction_in(cluster, ion, evidence);
    }
  }
  return result;
}

}  // namespace radida::chem
