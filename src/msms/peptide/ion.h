// The ions that the labels of a peptide library spectrum name.
#pragma once

#include <cstdint>

#include "base/flags.h"

namespace radida::msms {

/// Which ions a search scores. Hosts can ask for other values, under which no ion has any weight.
enum class Scheme : std::int8_t {
  None = 0,          ///< labels are not read
  Peptide = 1,       ///< plain peptides
  Backbone = 2,      ///< the peptide fragments of a glycopeptide
  Glycan = 3,        ///< its glycan ions
  Glycopeptide = 4,  ///< both
};

/// Whether glycan ions and the origin of isotope peaks are read from the labels.
constexpr bool resolves_glycans(Scheme scheme) { return scheme >= Scheme::Backbone; }

enum class Ion : char {
  None = 0,
  A = 'a',
  B = 'b',
  Y = 'y',
  Loss = 'l',  ///< a fragment that lost or gained a neutral: "y5-H2O"
  Starred = '*',
  Precursor = 'p',
  Unassigned = '?',
  Isotope = 'i',
  ResolvedIsotope = 'j',  ///< an isotope peak whose family is known
  Immonium = 'M',
  Internal = 'F',
  Reporter = 'q',
  Oxonium = 'G',        ///< a piece of the glycan alone: "{HexNAc}"
  GlycoFragment = 'g',  ///< a backbone fragment with a piece of the glycan
  GlycanY = 'Y',        ///< the whole peptide with a piece of the glycan: "Y1"
};

constexpr bool is_backbone(Ion ion) { return ion == Ion::A || ion == Ion::B || ion == Ion::Y; }

/// What an isotope peak is an isotope of. Annotation words store these values.
enum class IsotopeFamily : std::uint8_t { Fragment, Oxonium, PrimedFragment, GlycanY };

/// The series of a backbone fragment, also after a loss. Annotation words store these values.
enum class FragmentSeries : std::uint8_t { Unknown, A, B, Y };

enum class Trait : std::uint8_t {
  Basic = 0x01,     ///< holds an R, K or H, which keeps the charge on it
  Weakened = 0x02,  ///< owed its intensity to a label that the query does not carry
  Optional = 0x04,  ///< its absence from the query costs nothing
  Weightless = 0x08,
  Ignored = 0x10,  ///< takes no part in the pass
};

inline constexpr Flags<Trait> kUnstable = {Trait::Weakened, Trait::Optional};

// What Annotation::position holds for glycan ions.
inline constexpr int kOxoniumMarker = 1;      ///< hexoses alone, or with a phosphate
inline constexpr int kOxoniumDiagnostic = 2;  ///< with fucose or a sulfate
inline constexpr int kOxoniumCommon = 3;
inline constexpr int kFucosylatedY = 1;
inline constexpr int kY1 = 2;
inline constexpr int kY1Isotope = 4;
inline constexpr int kGlycanLike = 1;  ///< of an unassigned peak

/// Annotation::isotope of the monoisotopic peak; the first isotope peak has one more.
inline constexpr int kMonoisotopic = 8;

struct Annotation {
  Ion ion = Ion::None;
  std::int8_t charge = 0;  ///< 0: not known
  /// Residues before the cleavage, or 0; for glycan ions their kind.
  std::int16_t position = 0;
  std::uint8_t isotope = 0;  ///< 0: not known
  IsotopeFamily family = IsotopeFamily::Fragment;
  FragmentSeries series = FragmentSeries::Unknown;
  bool nonstandard = false;  ///< not a plain member of its family or series
  Flags<Trait> traits;

  bool is_isotope() const { return ion == Ion::Isotope || ion == Ion::ResolvedIsotope; }

  /// Completes an isotope peak whose charge and offset are known.
  void resolve_isotope() {
    if (ion != Ion::Isotope || charge < 1 || isotope == 0) return;
    if (nonstandard) {
      traits.set(Trait::Weightless);
      return;
    }
    ion = Ion::ResolvedIsotope;
    if (family == IsotopeFamily::Fragment || family == IsotopeFamily::PrimedFragment) {
      traits.set(Trait::Optional);
    }
  }

  void set_oxonium(int kind) {
    ion = Ion::Oxonium;
    position = static_cast<std::int16_t>(kind);
    traits.set(Trait::Weightless, kind != kOxoniumMarker && kind != kOxoniumDiagnostic);
  }

  /// What is left of a glycan or isotope ion for a search that does not resolve them.
  Annotation unresolved() const {
    if (is_isotope()) return {Ion::Isotope, charge};
    return {ion == Ion::Unassigned || ion == Ion::Starred ? ion : Ion::None, charge};
  }

  friend bool operator==(const Annotation&, const Annotation&) = default;
};

}  // namespace radida::msms
