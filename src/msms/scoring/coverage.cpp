// Fragment coverage.
#include "msms/scoring/coverage.h"

#include <algorithm>

namespace radida::msms {
namespace {

// Glycopeptide fragments and losses bring their backbone series with them; nonstandard ones become
// Unknown, which tally_of does not count.
FragmentSeries series_of(const Annotation& annotation) {
  switch (annotation.ion) {
    case Ion::B:
      return FragmentSeries::B;
    case Ion::Y:
      return FragmentSeries::Y;
    case Ion::GlycoFragment:
    case Ion::Loss:
      return annotation.nonstandard ? FragmentSeries::Unknown : annotation.series;
    default:
      return FragmentSeries::Unknown;
  }
}

}  // namespace

bool CoverageCounter::is_y1(const Annotation& annotation) const {
  return comparison_.settings.scheme == Scheme::Glycan && annotation.ion == Ion::GlycanY &&
         annotation.position == kY1;
}

CoverageCounter::Tally* CoverageCounter::tally_of(const LibraryPeak& peak) {
  const Annotation& annotation = peak.annotation;
  // This comes before the test of the scheme, which turns away every other peak of a glycan
  // search. The slot is therefore not shared with backbone fragments.
  if (is_y1(annotation)) return &c_terminal_[kY1];
  const int position = annotation.position;
  // Keeps the index within the arrays and the fragment shorter than the peptide: a length of 10
  // admits 1 to 9, and a length of 200 admits 1 to 127.
  if (comparison_.settings.scheme == Scheme::Glycan || position < 1 ||
      position >= std::min(comparison_.peptide.length, kPositions)) {
    return nullptr;
  }
  // A missed peak has its weight worked out as if it were to be found; one that would weigh
  // nothing is not held against the match.
  const double weight =
      peak.matched ? peak.weighted : comparison_.weighting().missing_weight(annotation, peak.mz);
  if (weight == 0.0) return nullptr;
  const FragmentSeries series = series_of(annotation);
  if (series == FragmentSeries::B) return &n_terminal_[position];
  return series == FragmentSeries::Y ? &c_terminal_[position] : nullptr;
}

void CoverageCounter::add_unshifted(const Pass& pass) {
  for (const LibraryPeak& peak : pass.peaks) {
    // A Y1 ion that is left to the shifted pass is annotated all the same.
    if (peak.is_ignored() && !is_y1(peak.annotation)) continue;
    if (Tally* tally = tally_of(peak)) {
      ++tally->annotated;
      if (peak.matched && !peak.is_ignored()) ++tally->matched;
    }
  }
}

void CoverageCounter::add_shifted(const TwoPasses& passes) {
  for (const LibraryPeak& peak : passes.shifted.peaks) {
    const Index twin = passes.link_of(peak).unshifted;
    if (!peak.matched || peak.is_ignored()) continue;
    // The unshifted pass has already counted this fragment as matched.
    if (twin != kNone && passes.unshifted.peaks[twin].matched) continue;
    if (Tally* tally = tally_of(peak)) {
      ++tally->matched;
      // With a twin, the annotation is left to add_unshifted, so that one fragment is not
      // annotated twice.
      if (twin == kNone) ++tally->annotated;
    }
  }
}

FragmentCoverage CoverageCounter::coverage() const {
  Tally peaks;
  Tally sites;
  for (const auto* terminus : {&n_terminal_, &c_terminal_}) {
    // Each slot is one site, however many peaks it holds: three annotated peaks with two matched
    // add 3 and 2 to the peaks, but 1 and 1 to the sites.
    for (const Tally& tally : *terminus) {
      peaks.annotated += tally.annotated;
      peaks.matched += tally.matched;
      if (tally.annotated > 0) ++sites.annotated;
      if (tally.matched > 0) ++sites.matched;
    }
  }
  return {peaks.annotated, peaks.matched, sites.annotated, sites.matched};
}

}  // namespace radida::msms
