// The figures of a glycan search.
#include "msms/scoring/glycan_figures.h"

#include <algorithm>
#include <numeric>

#include "base/numbers.h"

namespace radida::msms {
namespace {

/// The part of its bin's intensity that a matched peak of the shifted pass accounts for.
double explained_intensity(const Comparison& comparison, const TwoPasses& passes, Index bin) {
  // The bin must be matched in the shifted pass, as its match number is used as an index below.
  const BinState& shifted = passes.shifted.bins[bin];
  const BinState& unshifted = passes.unshifted.bins[bin];
  double intensity = comparison.bins()[bin].intensity;
  // Where both passes use the bin, it is split by their weights: an intensity of 100 with weights
  // of 30 unshifted and 10 shifted leaves 25. A match count of 2 then gives each peak 12.5.
  if (unshifted.weighted > 0.0) {
    intensity *= shifted.weighted / (unshifted.weighted + shifted.weighted);
  }
  return intensity / passes.shifted.matches[shifted.match].count;
}

struct QueryIntensity {
  double total = 0.0;
  double unmatched = 0.0;
};

/// Bins that are matched without weight are left out, and so are those below the library's range
/// into which no peak was shifted.
QueryIntensity query_intensity(const Comparison& comparison, const TwoPasses& passes) {
  const double lowest =
      comparison.axis().window(std::max(comparison.lowest_library_mz, comparison.low_mz)).low;
  QueryIntensity sums;
  for (std::size_t i = comparison.first_bin; i < comparison.bins().size(); ++i) {
    const Bin& bin = comparison.bins()[i];
    // Stopping here relies on the bins being in ascending order.
    if (bin.centre > comparison.query.high_mz.exact) break;
    const BinState& shifted = passes.shifted.bins[i];
    const BinState& unshifted = passes.unshifted.bins[i];
    const bool in_range = bin.centre >= lowest;
    const bool is_unmatched = in_range && !unshifted.matched && !shifted.matched;
    if (is_unmatched) sums.unmatched += bin.intensity;
    // A shifted peak with weight counts even below the range; an unshifted one only within it.
    if (is_unmatched || shifted.weighted > 0.0 || (in_range && unshifted.weighted > 0.0)) {
      sums.total += bin.intensity;
    }
  }
  return sums;
}

}  // namespace

void find_matched_series(const TwoPasses& passes, const SeriesRegistry& registry,
                         std::vector<bool>& matched) {
  // Also clears what an earlier spectrum left. The series numbers on the peaks must come from this
  // registry, as they index the vector unchecked.
  matched.assign(registry.size(), false);
  if (matched.empty()) return;
  for (const Pass* pass : {&passes.unshifted, &passes.shifted}) {
    for (const LibraryPeak& peak : pass->peaks) {
      if (peak.series != kNoSeries && peak.bin != kNone) matched[peak.series] = true;
    }
  }
}

// Call find_matched_series first with the same passes and registry: its result is indexed by
// series here.
FragmentCoverage glycan_figures(const Comparison& comparison, const TwoPasses& passes,
                                const SeriesRegistry& registry,
                                const std::vector<bool>& matched_series) {
  std::vector<double> explained(registry.size());
  std::vector<bool> missed(registry.size());
  for (const LibraryPeak& peak : passes.shifted.peaks) {
    if (peak.series == kNoSeries || registry.kind(peak.series) != SeriesKind::GlycanY) continue;
    if (peak.bin != kNone) {
      explained[peak.series] += explained_intensity(comparison, passes, peak.bin);
    }
    // A series matched only in the unshifted pass is neither missed nor found. Of five Y series,
    // with three explained, one matched unshifted only and one unmatched, the figures are 4 and 3.
    missed[peak.series] = !matched_series[peak.series];
  }
  const auto found = std::ranges::count_if(explained, [](double sum) { return sum > 0.0; });
  const QueryIntensity query = query_intensity(comparison, passes);
  const auto percent = [&query](double intensity) {
    // Without any counted intensity, the percentages are 0 instead of a division by zero.
    return round_half_up<std::uint16_t>(query.total > 0.0 ? 100.0 * intensity / query.total : 0.0);
  };
  // The first two figures count series. The last two, which hold sites in
  // CoverageCounter::coverage, are here the percentages of the query's intensity left unmatched
  // and explained by Y ions.
  return {saturate<std::uint16_t>(found + std::count(missed.begin(), missed.end(), true)),
          saturate<std::uint16_t>(found), percent(query.unmatched),
          percent(std::accumulate(explained.begin(), explained.end(), 0.0))};
}

}  // namespace radida::msms
