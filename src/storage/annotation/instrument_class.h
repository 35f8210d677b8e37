// Instrument families, and how tags and comments name them.
#pragma once

#include <cstdint>
#include <string_view>

namespace radida {

/// The values are those of a spectrum record's instrument_class.
enum class InstrumentClass : std::uint8_t {
  None = 0,  ///< nothing is said about the instrument
  IonTrap = 1,
  QTof = 2,
  TripleQuadrupole = 3,
  Hcd = 4,
  IonTrapFt = 5,
  Other = 31,  ///< something is said, but it names no known family
};

/// The instrument_class of a decoded record that stores none.
inline constexpr std::uint8_t kNoStoredInstrumentClass = 32;

/// The class in a record's instrument_class byte. kNoStoredInstrumentClass gives None.
constexpr InstrumentClass to_instrument_class(std::uint8_t stored) {
  return static_cast<InstrumentClass>(stored % kNoStoredInstrumentClass);
}

/// The family that the value of an instrument-type tag names. Never None.
InstrumentClass instrument_class_in_text(std::string_view text);

/// By the first instrument-type tag in the names text of a user-library record.
InstrumentClass instrument_class_of_tags(std::string_view names);

/// By the comment's "inst=" value, or else by its having an "HCD=" key.
InstrumentClass instrument_class_of_comment(std::string_view comment);

/// "IT", "QTOF", "QQQ", "HCD" or "IT-FT"; empty for any other class.
std::string_view instrument_abbreviation(InstrumentClass instrument);

/// Whether a collision energy without a unit means volts on such an instrument.
bool states_energy_in_volts(InstrumentClass instrument);

}  // namespace radida
