// Chooses the solution of the Cl/Br analysis, and says what is doubtful about it.
#include "chem/halogens/analysis.h"

#include <fmt/format.h>

#include <algorithm>

#include "chem/halogens/support.h"

namespace radida::chem {
namespace {

// A primary hypothesis is rated by itself, by its support and by its losses, in these percentages.
constexpr int kOwnShare = 60;
constexpr int kSupportShare = 10;
constexpr int kLossShare = 30;
constexpr int kLossBonus = 100;

// The least top abundance of a strong supporting cluster.
constexpr Abundance kSupportsPrimary = 200;
constexpr Abundance kSupportsSecondary = 100;

/// A secondary solution is sought among ever smaller clusters.
constexpr Abundance kSecondaryThresholds[] = {250, 200, 150, 100, 50};

// What a single halogen that no loss leads to must score. Small peaks are measured less exactly.
constexpr int kLoneHalogenScore = 800;
constexpr int kSmallLoneHalogenScore = 700;
constexpr Abundance kSmallCluster = 100;

struct Rated {
  const Hypothesis* hypothesis = nullptr;
  int final_score = 0;
  const Hypothesis* contradiction = nullptr;
};

/// Of equals the first, which has the better score of its own.
const Rated& best_of(const std::vector<Rated>& rated) {
  return *std::ranges::max_element(rated, {}, &Rated::final_score);
}

MeanScore mean_of_losses(const Hypothesis& hypothesis, int bonus) {
  MeanScore mean;
  for (const Link& link : hypothesis.down) mean.add(*link.other, bonus);
  return mean;
}

class Analyser {
 public:
  explicit Analyser(const SpectrumRecord& spectrum)
      : abundances_(spectrum), evidence_(abundances_) {}

  ClBrAnalysis run() && {
    std::optional<Hypothesis> solution = primary_solution();
    if (!solution) solution = supported_solution();
    if (!solution) solution = last_resort_solution();

    if (solution->halogens.count() > 0) {
      report_doubts(*solution);
    } else if (!evidence_.all().empty()) {
      result_.messages[ClBrMessage::PossibleClusters] = "Possible Cl,Br cluster(s) found";
    }
    return std::move(result_);
  }

 private:
  std::vector<RankedCluster> supporting_clusters(Abundance least_abundance) const {
    return select_supporting_clusters(evidence_, abundances_.highest_mz(), least_abundance);
  }

  Rated best_primary() const {
    const std::vector<RankedCluster> supports = supporting_clusters(kSupportsPrimary);
    std::vector<Rated> rated;
    for (const Hypothesis& hypothesis : evidence_.primary()) {
      const Consistency consistency = test_consistency(hypothesis, supports, evidence_);
      const int final_score = hypothesis.score * kOwnShare / 100 +
                              consistency.support.percent(kSupportShare) +
                              mean_of_losses(hypothesis, kLossBonus).percent(kLossShare);
      rated.push_back({&hypothesis, final_score, consistency.contradiction});
    }
    return best_of(rated);
  }

  /// The counts are always those of the best primary hypothesis. When that is both contradicted and
  /// faint, the messages are about another solution.
  std::optional<Hypothesis> primary_solution() {
    if (evidence_.primary().empty()) return std::nullopt;
    const Rated best = best_primary();
    result_.halogens = best.hypothesis->halogens;
    if (best.contradiction == nullptr) return *best.hypothesis;

    result_.messages[ClBrMessage::UnexplainedCluster] =
        fmt::format("Unexplained cluster at m/z={}", best.contradiction->base_mz);
    if (best.hypothesis->is_abundant()) return *best.hypothesis;
    report_small_abundance(*best.hypothesis);
    return std::nullopt;
  }

  Hypothesis best_in(RankedCluster cluster, std::vector<RankedCluster> supports) const {
    std::erase_if(supports, [&](RankedCluster other) { return other.data() == cluster.data(); });
    std::vector<Rated> rated;
    for (const Hypothesis& hypothesis : cluster) {
      const MeanScore support = test_consistency(hypothesis, supports, evidence_).support;
      rated.push_back({&hypothesis,
                       hypothesis.score + support.value() + mean_of_losses(hypothesis, 0).value()});
    }
    return *best_of(rated).hypothesis;
  }

  /// From the highest of the supporting clusters that is abundant enough.
  std::optional<Hypothesis> supported_solution() {
    const std::vector<RankedCluster> supports = supporting_clusters(kSupportsSecondary);
    for (const Abundance threshold : kSecondaryThresholds) {
      for (const RankedCluster cluster : supports) {
        if (cluster.front().top_abundance <= threshold) continue;
        report_no_high_cluster();
        return best_in(cluster, supports);
      }
    }
    return std::nullopt;
  }

  /// The best match anywhere, or else an ion without halogens. Losses, if any were seen, give the
  /// counts instead, with a score that shows them to be a guess.
  Hypothesis last_resort_solution() const {
    Hypothesis solution;
    const auto best = std::ranges::min_element(evidence_.secondary(), scores_higher);
    if (best != evidence_.secondary().end() && can_stand_alone(*best)) solution = *best;
    if (evidence_.largest_losses().count() > 0) {
      solution.halogens = evidence_.largest_losses();
      solution.score = 1;
    }
    return solution;
  }

  bool can_stand_alone(const Hypothesis& hypothesis) const {
    if (hypothesis.halogens.count() > 1 || !hypothesis.up.empty()) {
      return hypothesis.score > kSolutionScore;
    }
    const int least_score =
        hypothesis.top_abundance > kSmallCluster ? kLoneHalogenScore : kSmallLoneHalogenScore;
    return hypothesis.score >= least_score && abundances_[hypothesis.base_mz + 2] >= kNoiseLevel &&
           !peak_above(hypothesis);
  }

  /// The m/z of the largest peak beyond the pattern and its carbon isotopes, unless that is noise.
  std::optional<int> peak_above(const Hypothesis& hypothesis) const {
    const int mz =
        abundances_.largest_from(hypothesis.base_mz + 2 * hypothesis.halogens.count() + 3);
    return abundances_[mz] > kNoiseLevel ? std::optional(mz) : std::nullopt;
  }

  bool is_confirmed(const Hypothesis& solution) const {
    return (solution.halogens.count() == 1 && evidence_.shows_ion_of(solution.halogens)) ||
           test_consistency(solution, evidence_.secondary_clusters(), evidence_).confirmed;
  }

  void report_doubts(const Hypothesis& solution) {
    if (const std::optional<int> mz = peak_above(solution)) {
      result_.messages[ClBrMessage::PeakAbove] =
          fmt::format("There is a peak (m/z={} ab={}) above highest possible ClBr cluster", *mz,
                      abundances_[*mz]);
    }
    if (!evidence_.primary().empty() &&
        solution.cluster_id < evidence_.primary().front().cluster_id) {
      report_no_high_cluster();
    }
    if (!is_confirmed(solution)) {
      result_.messages[ClBrMessage::Unconfirmed] =
          "Additional ClBr clusters were not found to confirm solution";
    }
    if (solution.score < kSolutionScore) {
      result_.messages[ClBrMessage::LowScore] =
          fmt::format("Cl/Br Match factor ({}) is too small (<{})", solution.score, kSolutionScore);
    }
    if (!solution.is_abundant()) report_small_abundance(solution);
  }

  void report_small_abundance(const Hypothesis& hypothesis) {
    result_.messages[ClBrMessage::SmallAbundance] =
        fmt::format("Abundance of last cluster {} is small (<{})", hypothesis.top_abundance,
                    abundance_limit(hypothesis.base_mz));
  }

  void report_no_high_cluster() {
    result_.messages[ClBrMessage::NoHighCluster] =
        "A high mass cluster was not found to support Cl/Br solution";
  }

  Abundances abundances_;
  Evidence evidence_;
  ClBrAnalysis result_;
};

}  // namespace

ClBrAnalysis run_clbr_analysis(const SpectrumRecord& spectrum) { return Analyser(spectrum).run(); }

}  // namespace radida::chem
