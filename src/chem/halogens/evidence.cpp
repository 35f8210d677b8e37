// Collects the hypotheses about a spectrum, ranks them and links them by losses.
#include "chem/halogens/evidence.h"

#include <algorithm>
#include <tuple>

namespace radida::chem {
namespace {

constexpr std::size_t kMaxSecondary = 99;
constexpr std::size_t kSecondaryAfterPruning = 94;
constexpr std::size_t kMaxLinks = 8;
constexpr int kLinkScore = 800;

void add_secondary(std::vector<Hypothesis>& list, const Hypothesis& hypothesis) {
  list.push_back(hypothesis);
  // The 99th entry triggers a sort, best first, and the five worst go. Pruning in batches saves a
  // sort at each addition, but it mixes the clusters, so the constructor has to sort them again.
  if (list.size() < kMaxSecondary) return;
  std::ranges::stable_sort(list, scores_higher);
  list.resize(kSecondaryAfterPruning);
}

/// What `high` loses to become `low`: atoms of one halogen, or one HCl or HBr.
std::optional<Halogens> loss_between(const Hypothesis& high, const Hypothesis& low) {
  const Halogens loss = {high.halogens.chlorines - low.halogens.chlorines,
                         high.halogens.bromines - low.halogens.bromines};
  // A gain of one halogen against a loss of the other fails here, since both differences are then
  // nonzero.
  const bool of_one_halogen = loss.count() > 0 && (loss.chlorines == 0 || loss.bromines == 0);
  if (high.cluster_id == low.cluster_id || !of_one_halogen) return std::nullopt;
  // The mass left after the halogens. If chlorine counts as 35, a step from 147 to 112 leaves 0
  // and one from 147 to 111 leaves 1, which passes only when a single halogen is lost.
  const int hydrogens = high.base_mz - low.base_mz - loss.mass();
  if (hydrogens == 0 || (hydrogens == 1 && loss.count() == 1)) return loss;
  return std::nullopt;
}

/// Whether a rival explains the same cluster better, and with more halogens.
bool is_outdone(const Hypothesis& hypothesis, std::span<const Hypothesis> all) {
  return std::ranges::any_of(all, [&](const Hypothesis& rival) {
    return rival.cluster_id == hypothesis.cluster_id && rival.score > hypothesis.score &&
           rival.halogens.count() > hypothesis.halogens.count();
  });
}

void add_link(std::vector<Link>& links, const Hypothesis& other) {
  // Further links are dropped without notice. The two ends have separate lists, so a link may be
  // present in one ion's `down` and missing from the other's `up`.
  if (links.size() < kMaxLinks) links.push_back({&other});
}

/// Whether `high` also reaches `low` by way of another ion that `low` may come from.
bool has_bridge(const Hypothesis& high, const Hypothesis& low) {
  // The direct link must be in the list too, which the limit on links may have prevented. `high`
  // cannot serve as its own bridge, because loss_between rejects ions of the same cluster. For
  // example, an ion with three chlorines reaches one with a single chlorine by way of one with
  // two.
  return std::ranges::count(low.up, &high, &Link::other) > 0 &&
         std::ranges::any_of(
             low.up, [&](const Link& step) { return loss_between(high, *step.other).has_value(); });
}

std::vector<RankedCluster> split_into_clusters(std::span<const Hypothesis> rest) {
  std::vector<RankedCluster> clusters;
  while (!rest.empty()) {
    // Counts over all that remains but takes from the front, so hypotheses of one cluster must be
    // adjacent. The resulting spans point into the caller's storage.
    const auto size = std::ranges::count(rest, rest.front().cluster_id, &Hypothesis::cluster_id);
    clusters.push_back(rest.first(size));
    rest = rest.subspan(size);
  }
  return clusters;
}

}  // namespace

bool scores_higher(const Hypothesis& a, const Hypothesis& b) {
  // The chlorine counts are swapped between the two sides, so at equal score and m/z the
  // hypothesis with fewer chlorines ranks higher.
  return std::tie(a.score, a.base_mz, b.halogens.chlorines) >
         std::tie(b.score, b.base_mz, a.halogens.chlorines);
}

Evidence::Evidence(const Abundances& abundances) {
  const std::vector<Cluster> clusters = find_clusters(abundances);
  for (const Cluster& cluster : clusters) {
    const std::vector<Hypothesis> found = test_cluster(abundances, cluster);
    // Clusters come in rising m/z, so the last is the highest. Its hypotheses bypass the pruning;
    // otherwise primary_count_ could exceed what is left of them. If it matches no pattern there
    // are no primary hypotheses, and no lower cluster takes its place.
    if (&cluster == &clusters.back()) {
      primary_count_ = found.size();
      hypotheses_.insert(hypotheses_.end(), found.begin(), found.end());
    } else {
      for (const Hypothesis& hypothesis : found) add_secondary(hypotheses_, hypothesis);
    }
  }
  // Cluster numbers rise with m/z, so this brings the primary hypotheses to the front and makes
  // each cluster one run with its best match first. The split into clusters needs those runs.
  std::ranges::stable_sort(hypotheses_, [](const Hypothesis& a, const Hypothesis& b) {
    return a.cluster_id != b.cluster_id ? a.cluster_id > b.cluster_id : scores_higher(a, b);
  });

  // From here on the hypotheses stay where they are.
  secondary_clusters_ = split_into_clusters(secondary());
  link_by_losses();
  // Needs the finished link lists, since a bridge is looked for among all the `up` links of the
  // lower ion.
  mark_bridged_links();
}

std::vector<Hypothesis> Evidence::test_cluster(const Abundances& abundances,
                                               const Cluster& cluster) {
  std::vector<Hypothesis> found;
  for (int chlorines = 0; chlorines <= kMaxHalogens; ++chlorines) {
    // Without chlorine the count starts at one bromine, which leaves out the pattern without
    // halogens.
    for (int bromines = chlorines == 0 ? 1 : 0; chlorines + bromines <= kMaxHalogens; ++bromines) {
      if (auto hypothesis = test_hypothesis(abundances, cluster, {chlorines, bromines})) {
        found.push_back(*hypothesis);
      }
    }
  }
  // Clusters that match nothing get no number, so the numbers in use have no gaps before pruning.
  if (!found.empty()) ++cluster_count_;
  for (Hypothesis& hypothesis : found) {
    hypothesis.cluster_id = cluster_count_;
    const int base = hypothesis.base_mz;
    // Chlorine is also accepted one unit higher, where the ion with one hydrogen would lie;
    // bromine must match exactly. The flags gather over all clusters and are never cleared here.
    shows_chlorine_ion_ |= hypothesis.halogens == Halogens{1, 0} && base <= kChlorineMass + 1;
    shows_bromine_ion_ |= hypothesis.halogens == Halogens{0, 1} && base == kBromineMass;
  }
  return found;
}

void Evidence::link_by_losses() {
  // These pointers, like those in the links, aim into hypotheses_, which must not grow or be
  // sorted again afterwards.
  std::vector<Hypothesis*> eligible;
  for (Hypothesis& hypothesis : hypotheses_) {
    if (hypothesis.score >= kLinkScore && hypothesis.is_abundant() &&
        !is_outdone(hypothesis, hypotheses_)) {
      eligible.push_back(&hypothesis);
    }
  }
  for (Hypothesis* high : eligible) {
    // The order is that of hypotheses_, highest cluster first, so when a list fills up it is the
    // links to the lower clusters that are lost.
    for (Hypothesis* low : eligible) {
      const std::optional<Halogens> loss = loss_between(*high, *low);
      if (!loss) continue;
      add_link(high->down, *low);
      add_link(low->up, *high);
      // The maxima are taken separately: a loss of two chlorines and another of one bromine give
      // {2, 1}, even if no single step loses both. Losses whose links were dropped count as well.
      largest_losses_ = {std::max(largest_losses_.chlorines, loss->chlorines),
                         std::max(largest_losses_.bromines, loss->bromines)};
    }
  }
}

void Evidence::mark_bridged_links() {
  for (Hypothesis& hypothesis : hypotheses_) {
    // has_bridge reads only which ions are linked, not the marks, so marks set earlier in this
    // loop do not affect later ones.
    for (Link& link : hypothesis.up) link.bridged = has_bridge(*link.other, hypothesis);
    for (Link& link : hypothesis.down) link.bridged = has_bridge(hypothesis, *link.other);
  }
}

}  // namespace radida::chem
