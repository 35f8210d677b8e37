// Annotation words. See docs/formats/peak-labels.md for their bits.
#include "msms/peptide/annotation_word.h"

#include <array>

namespace radida::msms {

// Unpacks a packed word into an Annotation. The low four bits name the ion, and that decides how
// the remaining bits are read. unpack_extended() hands each kind of ion to its own reader, falls
// back on unpack_plain() for the rest, and at the end drops detail that the scheme does not
// resolve.
Ion AnnotationWord::ion() const {
  using enum Ion;
  // Four bits reach 0 to 15, so the table needs all 16 entries to keep every word within bounds.
  static constexpr std::array kByCode = {
      None, Y,        B,        A,        Isotope, Starred,       Precursor, Unassigned,
      Loss, Immonium, Internal, Reporter, Oxonium, GlycoFragment, GlycanY,   None};
  return kByCode[bits(0, 3)];
}

int AnnotationWord::series_tag() const { return bits(6, 7); }

Annotation AnnotationWord::unpack_plain(const LabelContext& context) const {
  Annotation annotation{ion(), bits<std::int8_t>(13, 17), bits<std::int16_t>(4, 11)};
  const Peptide& peptide = context.peptide;
  const bool stable = bits<bool>(12, 12);
  if (peptide.itraq_removed && is_backbone(annotation.ion)) {
    annotation.traits.set(Trait::Basic, stable);
    // A basic peptide's fragment at position 1 counts as unstable even if its stable bit is set.
    annotation.traits.set(kUnstable, peptide.is_basic && (!stable || annotation.position == 1));
  } else if ((peptide.itraq_removed && peptide.states_stability) ||
             (context.by_stability && (annotation.ion != Ion::B || annotation.position > 3))) {
    annotation.traits.set(Trait::Basic, stable);
  }
  return annotation;
}

Annotation AnnotationWord::unpack_extended(const LabelContext& context) const {
  Annotation annotation;
  switch (ion()) {
    case Ion::Unassigned:
      annotation = unassigned_peak();
      break;
    case Ion::Oxonium:
    case Ion::GlycanY:
      annotation = glycan_ion();
      break;
    case Ion::GlycoFragment:
    case Ion::Loss:
      annotation = modified_fragment();
      break;
    case Ion::Isotope:
      annotation = isotope_peak(context);
      break;
    default:
      return unpack_plain(context);
  }
  if (resolves_glycans(context.scheme)) return annotation;
  // Loss keeps its charge and position but sheds series and the nonstandard flag.
  if (annotation.ion == Ion::Loss) return {Ion::Loss, annotation.charge, annotation.position};
  return annotation.unresolved();
}

Annotation AnnotationWord::unassigned_peak() const {
  // Without the glycan-like mark the other bits are dropped, the charge among them.
  if (bits(4, 5) != kGlycanLike) return {Ion::Unassigned};
  return {.ion = Ion::Unassigned,
          .charge = bits<std::int8_t>(13, 16),
          .position = kGlycanLike,
          .isotope = bits<std::uint8_t>(8, 12),
          .family = IsotopeFamily::Oxonium,
          .traits = Trait::Weightless};
}

Annotation AnnotationWord::glycan_ion() const {
  Annotation annotation{ion(), bits<std::int8_t>(13, 17), bits<std::int16_t>(4, 5)};
  if (annotation.ion == Ion::Oxonium) annotation.set_oxonium(annotation.position);
  return annotation;
}

Annotation AnnotationWord::modified_fragment() const {
  const auto series = bits<FragmentSeries>(11, 12);
  // The charge stops at bit 16 because bit 17 is a flag here. Read as in a plain word, charge 2
  // with the flag set would come out as 18.
  return {.ion = ion(),
          .charge = bits<std::int8_t>(13, 16),
          .position = bits<std::int16_t>(4, 10),
          .series = series,
          .nonstandard = bits<bool>(17, 17) || series < FragmentSeries::B};
}

Annotation AnnotationWord::isotope_peak(const LabelContext& context) const {
  Annotation annotation{.ion = Ion::Isotope,
                        .charge = bits<std::int8_t>(13, 16),
                        .isotope = bits<std::uint8_t>(8, 12),
                        .family = bits<IsotopeFamily>(4, 5),
                        .nonstandard = bits<bool>(17, 17)};
  // No Y ion is nonstandard, so with them the bit is free to mean Y1.
  if (annotation.family == IsotopeFamily::GlycanY && annotation.nonstandard &&
      annotation.charge >= 1 && annotation.isotope != 0) {
    // Cleared even where the context does not mark Y1, so the borrowed bit never leaves here as
    // nonstandard for such a peak.
    annotation.nonstandard = false;
    if (context.marks_y1_isotopes) annotation.position = kY1Isotope;
  }
  annotation.resolve_isotope();
  return annotation;
}

}  // namespace radida::msms
