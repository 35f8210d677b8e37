// The E-value of a peptide match.
#include "msms/scoring/evalue.h"

#include <algorithm>
#include <vector>

#include "base/numbers.h"
#include "msms/scoring/statistics.h"

namespace radida::msms {
namespace {

/// Only so many of the query's peaks, from its low end, are ranked.
constexpr std::size_t kMostPeaks = 2000;
/// In hundredths of m/z, whatever the search's own.
constexpr double kTolerance = 60.0;

struct RankedPeak {
  std::uint32_t intensity;
  bool is_hit;

  friend auto operator<=>(const RankedPeak&, const RankedPeak&) = default;
};

/// Marks for each ion of the series the strongest of the query peaks that match it; of equals, the
/// one paired first.
void mark_hits(const Comparison& comparison, const Pass& pass, Ion series,
               std::span<RankedPeak> ranked) {
  const std::vector<AccuratePeak>& peaks = comparison.query.peaks;
  std::vector<std::optional<std::size_t>> by_position(comparison.peptide.length);
  for (const Match& match : pass.pairings) {
    const std::size_t hit = comparison.bins()[match.bin].strongest_peak;
    if (hit >= ranked.size()) continue;
    for (const LibraryPeak& peak : pass.peaks_of(match)) {
      const Annotation& annotation = peak.annotation;
      if (annotation.ion != series || annotation.position >= comparison.peptide.length) continue;
      std::optional<std::size_t>& best = by_position[annotation.position];
      if (!best || peaks[hit].intensity > peaks[*best].intensity) best = hit;
    }
  }
  for (const std::optional<std::size_t> hit : by_position) {
    if (hit) ranked[*hit].is_hit = true;
  }
}

/// Strongest first, and hits before others of the same whole intensity.
std::vector<RankedPeak> build_ranked_peaks(const Comparison& comparison, const Pass& pass) {
  const std::span peaks(comparison.query.peaks.data(),
                        std::min(comparison.query.peaks.size(), kMostPeaks));
  std::vector<RankedPeak> ranked;
  ranked.reserve(peaks.size());
  for (const AccuratePeak& peak : peaks) {
    ranked.push_back({round_half_up<std::uint32_t>(peak.intensity), false});
  }
  mark_hits(comparison, pass, Ion::Y, ranked);
  mark_hits(comparison, pass, Ion::B, ranked);
  const auto below =
      std::ranges::lower_bound(peaks, comparison.low_mz, {}, &AccuratePeak::mz) - peaks.begin();
  ranked.erase(ranked.begin(), ranked.begin() + below);
  std::ranges::sort(ranked, std::greater{});
  return ranked;
}

/// How many ions peaks spread evenly up to the peptide's mass would hit. No b ion has position 0.
double poisson_mean(int peaks, int peptide_length, double mass) {
  const double density = peaks / (mass * 100.0);
  double mean = 0.0;
  for (int ion = 1; ion < 2 * peptide_length; ++ion) mean += kTolerance * 2.0 * density;
  return mean;
}

}  // namespace

double calc_match_evalue(const Comparison& comparison, const Pass& pass) {
  if (comparison.peptide.length == 0) return 0.0;
  const std::vector<RankedPeak> ranked = build_ranked_peaks(comparison, pass);
  if (ranked.empty()) return 0.0;
  int rank = 0;
  int hits = 0;
  int rank_sum = 0;
  for (const RankedPeak& peak : ranked) {
    ++rank;
    if (!peak.is_hit) continue;
    ++hits;
    rank_sum += rank;
  }
  const double mean = poisson_mean(rank, comparison.peptide.length, comparison.record.mw);
  const double evalue = rank_sum_probability(rank_sum, hits, rank) * poisson_upper_tail(mean, hits);
  return evalue > 0.0 ? evalue : 0.0;  // not a number without a molecular weight
}

}  // namespace radida::msms
