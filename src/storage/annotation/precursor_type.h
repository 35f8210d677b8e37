// Precursor types: an ion form such as "[M+H-H2O]+" reduced to the parts that it is made of.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/flags.h"

namespace radida {

enum class IonPart : std::uint16_t {
  Molecule = 0x001,  ///< a single M, Cat or An
  Proton = 0x002,    ///< gained or lost; also set for a bare cation or anion
  Sodium = 0x004,
  Potassium = 0x008,
  WaterLoss = 0x010,
  AmmoniaLoss = 0x020,
  IsotopeLabel = 0x040,
  Other = 0x080,  ///< an unrecognised term, or a multimer
  Chloride = 0x100,
  Formate = 0x200,
};
using IonParts = Flags<IonPart>;

/// The two halves of a spectrum record's precursor_type.
struct PrecursorTypeCode {
  static constexpr int kMaxLevel = 15;

  IonParts parts{};
  int ms_level = 0;  ///< 0 to kMaxLevel; 2 is MS/MS and 0 unknown

  static constexpr PrecursorTypeCode unpack(std::uint16_t code) {
    return {IonParts::from_bits(code & kPartBits), code >> kLevelShift};
  }
  constexpr std::uint16_t pack() const {
    return static_cast<std::uint16_t>(parts.bits() | ms_level << kLevelShift);
  }

 private:
  static constexpr int kLevelShift = 12;
  static constexpr std::uint16_t kPartBits = (1 << kLevelShift) - 1;
};

/// Empty when the text is not a precursor type in brackets.
IonParts classify_precursor_type(std::string_view text);

/// The MS level that a spectrum type states: 3 for "MS3", at most 15; 1 for any other text.
int ms_level_of_spectrum_type(std::string_view spectrum_type);

/// Whether a spectrum with the code `stored` belongs to the family of precursor types, up to the
/// MS level, that a search constraint asks for with `wanted`.
bool precursor_types_compatible(std::uint16_t stored, std::uint32_t wanted);

}  // namespace radida
