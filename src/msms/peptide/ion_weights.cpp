// How much each peak of a peptide spectrum counts.
#include "msms/peptide/ion_weights.h"

#include <algorithm>
#include <cmath>

namespace radida::msms {
namespace {

// Works out the factor with which a peak counts. ion_weight gives the base from the scheme and the
// ion type, then the two peak functions apply exclusions, doubts and the cap for low m/z, and
// multiply by m/z. Query peaks without a library partner have no annotation and go by
// unexplained_factor alone. The low range is measured from the library's precursor, the range of
// losses from the query's.
constexpr double kRootOfLowMzWeight = 0.31622776601683794;

bool scores_peptide(Scheme scheme) {
  return scheme == Scheme::Peptide || scheme == Scheme::Backbone || scheme == Scheme::Glycopeptide;
}

bool scores_glycan(Scheme scheme) {
  return scheme == Scheme::Glycan || scheme == Scheme::Glycopeptide;
}

double glycan_weight(const Annotation& annotation) {
  const int kind = annotation.position;
  if (annotation.ion == Ion::GlycanY) return kind == kFucosylatedY ? 3.0 : 1.0;
  if (annotation.ion == Ion::Oxonium) {
    // The diagnostic oxonium ion tells most of a glycan.
    constexpr double kDiagnosticWeight = 5.0;
    if (kind == kOxoniumDiagnostic) return kDiagnosticWeight;
    return kind == kOxoniumMarker ? 1.0 : 0.0;
  }
  return annotation.family == IsotopeFamily::Oxonium && annotation.nonstandard ? 0.0 : 1.0;
}

bool is_glycan_ion(const Annotation& annotation) {
  // An isotope peak of unknown family is no glycan ion here, so peptide_weight gives it 0.
  if (annotation.ion != Ion::ResolvedIsotope) {
    return annotation.ion == Ion::Oxonium || annotation.ion == Ion::GlycanY;
  }
  return annotation.family == IsotopeFamily::Oxonium || annotation.family == IsotopeFamily::GlycanY;
}

double peptide_weight(Ion ion) {
  switch (ion) {
    case Ion::Starred:
    case Ion::Internal:
    case Ion::Precursor:
      return kDoubtful;
    case Ion::Unassigned:
    case Ion::Immonium:
    case Ion::Isotope:
    case Ion::Reporter:
      return 0.0;
    // Everything not listed counts in full, including losses, resolved isotope peaks and
    // Ion::None.
    default:
      return 1.0;
  }
}

double ion_weight(const Annotation& annotation, Scheme scheme) {
  // Under Scheme::Backbone glycan ions weigh nothing; under Scheme::Glycan they are the only ones
  // that weigh anything.
  if (scheme != Scheme::Peptide && is_glycan_ion(annotation)) {
    return scores_glycan(scheme) ? glycan_weight(annotation) : 0.0;
  }
  return scores_peptide(scheme) ? peptide_weight(annotation.ion) : 0.0;
}

/// In a glycan search the bare peptide's ions have no weight, but their alignment still counts.
double root_without_weight(const Annotation& annotation, Scheme scheme) {
  const bool is_bare =
      !is_glycan_ion(annotation) && annotation.ion != Ion::GlycoFragment &&
      (annotation.ion != Ion::ResolvedIsotope || annotation.family == IsotopeFamily::Fragment);
  return scheme == Scheme::Glycan && is_bare ? std::sqrt(peptide_weight(annotation.ion)) : 0.0;
}

bool lacks_basic_residue(const Annotation& annotation) {
  return is_backbone(annotation.ion) && !annotation.traits.has(Trait::Basic);
}

}  // namespace

double Weighting::peak_weight(const Annotation& annotation, double mz,
                              Flags<Trait> excluding) const {
  // Outside iTRAQ removal, traits can exclude only oxonium ions and resolved isotope peaks. A
  // resolved isotope of a backbone fragment is Optional, so it counts when matched and costs
  // nothing when missing.
  const bool excludable =
      itraq_removed || (scheme != Scheme::Peptide &&
                        (annotation.ion == Ion::Oxonium || annotation.ion == Ion::ResolvedIsotope));
  double weight = ion_weight(annotation, scheme);
  if (weight == 0.0 || (excludable && annotation.traits.has_any(excluding))) return 0.0;
  if (itraq_removed && annotation.traits.has(Trait::Weakened)) weight *= kDoubtful;
  if (by_stability) {
    // The cap can only lower a weight. With a library precursor at 600 the low range ends at 420,
    // so a b ion at 400 without a basic residue gets 0.1 * 0.2 = 0.02, times 400 = 8. A starred
    // ion there falls from 0.2 to 0.1.
    double ceiling = is_low_mz(mz) ? kLowMzWeight : weight;
    if (lacks_basic_residue(annotation)) ceiling *= kDoubtful;
    weight = std::min(weight, ceiling);
  }
  return weight * mz;
}

RootedWeight Weighting::peak_weight_and_root(const Annotation& annotation, double mz) const {
  const auto doubted = [](RootedWeight weight) {
    return RootedWeight{weight.factor * kDoubtful, weight.root * kRootOfDoubtful};
  };
  const double base = ion_weight(annotation, scheme);
  // The factor is zero but the root need not be: in a glycan search a bare b ion still returns a
  // root of 1.
  if (base == 0.0) return {0.0, root_without_weight(annotation, scheme)};
  RootedWeight weight{base, std::sqrt(base)};
  if (itraq_removed) {
    // Unlike in peak_weight, Optional excludes nothing, Weightless counts only here, and iTRAQ
    // removal rules out the stability cap.
    if (annotation.traits.has(Trait::Weightless)) return {0.0, 0.0};
    if (annotation.traits.has(Trait::Weakened)) weight = doubted(weight);
  } else if (by_stability) {
    RootedWeight ceiling = is_low_mz(mz) ? RootedWeight{kLowMzWeight, kRootOfLowMzWeight} : weight;
    if (lacks_basic_residue(annotation)) ceiling = doubted(ceiling);
    // Factor and root are replaced together, so that the root stays the square root of the factor.
    if (ceiling.factor < weight.factor) weight = ceiling;
  }
  return {weight.factor * mz, weight.root * std::sqrt(mz)};
}

/// Near the precursor most peaks are its losses, which libraries often leave out.
double Weighting::unexplained_factor(double mz) const {
  // In whole m/z from the precursor: the common losses lie in the inner range, rarer ones in the
  // outer; each range includes its low end.
  constexpr double kOuterLow = -69.0;
  constexpr double kOuterHigh = 10.0;
  constexpr double kInnerLow = -45.0;
  constexpr double kInnerHigh = 5.0;
  constexpr double kInnerFactor = 0.1;
  // Truncation goes towards zero, so with the query's precursor at 600 a peak at 554.5 has offset
  // -45 and still gets 0.1. One at 540 gets 0.2, and one at 610 is outside and gets 1.
  const double offset = std::trunc(mz - query_precursor_mz);
  double factor = 1.0;
  if (offset >= kOuterLow && offset < kOuterHigh) {
    factor = offset >= kInnerLow && offset < kInnerHigh ? kInnerFactor : kDoubtful;
  }
  return by_stability && is_low_mz(mz) ? factor * kLowMzWeight : factor;
}

}  // namespace radida::msms
