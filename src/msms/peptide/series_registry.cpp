// Glycan series.
#include "msms/peptide/series_registry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace radida::msms {
namespace {

// Empty for a peak that is no glycan ion, which both add methods turn into kNoSeries. The ion
// decides first; the isotope family counts only where the ion is neither GlycanY nor Oxonium.
std::optional<SeriesKind> kind_of(const Annotation& annotation) {
  const auto oxonium = [](bool weighted) {
    return weighted ? SeriesKind::WeightedOxonium : SeriesKind::Oxonium;
  };
  if (annotation.ion == Ion::GlycanY) return SeriesKind::GlycanY;
  if (annotation.ion == Ion::Oxonium) {
    return oxonium(annotation.position == kOxoniumMarker ||
                   annotation.position == kOxoniumDiagnostic);
  }
  if (annotation.family == IsotopeFamily::GlycanY) return SeriesKind::GlycanY;
  if (annotation.family != IsotopeFamily::Oxonium) return std::nullopt;
  return annotation.is_isotope() ? oxonium(!annotation.nonstandard) : SeriesKind::Unassigned;
}

}  // namespace

std::int32_t SeriesRegistry::add_label(const ParsedLabel& label) {
  const std::optional<SeriesKind> kind = kind_of(label.annotation);
  if (!kind) return kNoSeries;
  const auto found = std::ranges::find(series_, label.series_name, &Series::name);
  // A miss gives the old size, which is the index the new series is about to get. It is taken
  // before push_back, which may invalidate the iterator.
  const auto number = static_cast<std::int32_t>(found - series_.begin());
  if (found == series_.end()) series_.push_back({*kind, label.series_name});
  return number;
}

std::int32_t SeriesRegistry::add_peak(const Annotation& annotation, int tag, double mz) {
  const std::optional<SeriesKind> kind = kind_of(annotation);
  if (!kind) return kNoSeries;
  const int charge = std::max<int>(annotation.charge, 1);
  // An isotope of 0 leaves the m/z as it is. Otherwise isotopes are taken as one unit of mass
  // apart: one step above kMonoisotopic at charge 2, a peak at 500.5 is traced back to 500.0.
  const double offset = annotation.isotope == 0 ? 0 : annotation.isotope - kMonoisotopic;
  const double monoisotopic_mz = mz - offset / charge;
  // Less than half the isotope spacing at this charge, 0.245 against 0.5 at charge 2, so that a
  // peak one isotope off does not join.
  const double tolerance = kind == SeriesKind::Unassigned ? 0.0005 : 0.49 / charge;

  const auto found = std::ranges::find_if(series_, [&](const Series& series) {
    return series.kind == kind && series.tag == tag && series.charge == charge &&
           std::abs(series.monoisotopic_mz - monoisotopic_mz) < tolerance;
  });
  const auto number = static_cast<std::int32_t>(found - series_.begin());
  if (found == series_.end()) {
    series_.push_back({*kind, {}, tag, charge, annotation.isotope, monoisotopic_mz});
  } else if (found->highest_isotope < annotation.isotope) {
    // Only an isotope above those already seen moves the centre, halfway to its own estimate:
    // 500.00 and 500.02 give 500.01.
    found->monoisotopic_mz = (found->monoisotopic_mz + monoisotopic_mz) / 2.0;
    found->highest_isotope = annotation.isotope;
  }
  return number;
}

}  // namespace radida::msms
