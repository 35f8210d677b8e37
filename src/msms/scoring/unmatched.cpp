// The intensity that a pass leaves unmatched.
#include "msms/scoring/unmatched.h"

#include <algorithm>
#include <span>

namespace radida::msms {
namespace {

std::size_t first_counted_bin(const Comparison& comparison, const Weighting& weighting) {
  if (!weighting.damps_losses || !weighting.by_stability) return comparison.first_bin;
  const double mz = std::max(comparison.low_mz, comparison.lowest_library_mz);
  return comparison.binned.first_with_number(comparison.axis().bin(mz), comparison.first_bin);
}

bool is_represented(const LibraryPeak& peak, const std::vector<bool>& matched_series) {
  const Annotation& annotation = peak.annotation;
  const bool is_y_ion =
      annotation.ion == Ion::GlycanY ||
      (annotation.ion == Ion::ResolvedIsotope && annotation.family == IsotopeFamily::GlycanY);
  return is_y_ion && !matched_series.empty() && peak.series != kNoSeries &&
         matched_series[peak.series];
}

}  // namespace

// The loops below read what is fixed for the spectrum from locals: the stores of weights and top
// peaks could otherwise alias the comparison's fields and make each peak or bin read them anew.

double sum_unmatched_query(const Comparison& comparison, const IsotopeClaims& claims, Pass& pass) {
  const Weighting weighting = comparison.weighting();
  const std::span<const Bin> bins = comparison.bins();
  const double floor = comparison.settings.intensity_floor;
  double sum = 0.0;
  for (std::size_t i = first_counted_bin(comparison, weighting); i < pass.bins.size(); ++i) {
    BinState& state = pass.bins[i];
    if (state.matched || claims.explains(i)) continue;
    const Bin& bin = bins[i];
    state.weighted = 0.0;
    if (bin.intensity <= floor) continue;
    const double weighted = weighting.unexplained(bin.intensity, bin.centre);
    state.weighted = weighted;
    sum += weighted;
    pass.top.query.offer(weighted, bin.intensity);
  }
  return sum;
}

double sum_unmatched_library(const Comparison& comparison, const std::vector<bool>& matched_series,
                             Pass& pass) {
  const Weighting weighting = comparison.weighting();
  const double low_mz = comparison.low_mz;
  const double floor = comparison.settings.intensity_floor;
  const bool offers_unweighted = !resolves_glycans(weighting.scheme);
  // Without series, as in most searches, no peak need be asked whether one represents it.
  const bool has_series = !matched_series.empty();
  double sum = 0.0;
  for (LibraryPeak& peak : pass.peaks) {
    if (peak.matched || peak.mz < low_mz || peak.is_ignored() || peak.intensity <= floor ||
        (has_series && is_represented(peak, matched_series))) {
      continue;
    }
    const double weighted = weighting.damped(peak.intensity, peak.mz) *
                            weighting.missing_weight(peak.annotation, peak.mz);
    peak.weighted = weighted;
    sum += weighted;
    if (weighted > 0.0 || offers_unweighted) pass.top.library.offer(weighted, peak.intensity);
  }
  return sum;
}

}  // namespace radida::msms
