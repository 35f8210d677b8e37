// Tagged fields: the annotations of a spectrum, written "$:", a two-digit code and the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace radida {

/// The values are the stored codes.
enum class Tag : std::uint8_t {
  SpectrumType = 0,
  CompoundType = 1,
  IonName = 2,
  PrecursorType = 3,
  PrecursorMz = 4,
  CollisionEnergy = 5,
  InstrumentType = 6,
  Instrument = 7,
  SpecialFragmentation = 8,
  SampleInlet = 9,
  Ionization = 10,
  IonMode = 11,
  CollisionGas = 12,
  Pressure = 13,
  MassRange = 14,
  MaximumIntensity = 15,
  InSourceVoltage = 16,
  Notes = 17,
  Link = 18,
  IonFormula = 19,
  IonMw = 20,
  Charge = 21,
  Salt = 22,
  KnownImpurity = 23,
  RelatedCas = 24,
  SaltMixCas = 25,
  PeptideSequence = 26,
  PeptideMods = 27,
  InchiKey = 28,
  RetentionIndex = 29,
  MsnPathway = 30,
  Info = 31,
  Status = 32,
  SpectrumLink = 33,
};

inline constexpr int kTagCount = 34;
/// Of "$:nn".
inline constexpr std::size_t kTagCodeLength = 4;

// Bits that sum up what the spectrum-type tags of a spectrum say.
inline constexpr std::uint8_t kInSourceSpectrumType = 0x02;
inline constexpr std::uint8_t kAccurateSpectrumType = 0x04;
inline constexpr std::uint8_t kOtherSpectrumType = 0x40;  ///< such as "MS2"

/// Nothing when the text is no tagged field.
constexpr std::optional<Tag> parse_tag_code(std::string_view text) {
  if (!consume(text, "$:") || !is_digit(char_at(text, 0)) || !is_digit(char_at(text, 1))) return {};
  const int code = (text[0] - '0') * 10 + (text[1] - '0');
  if (code >= kTagCount) return {};
  return static_cast<Tag>(code);
}

constexpr bool is_tagged_field(std::string_view text) { return parse_tag_code(text).has_value(); }

/// What follows the code of a tagged field, untrimmed.
constexpr std::string_view tag_value(std::string_view field) { return drop(field, kTagCodeLength); }

/// "$:04" + value, and so on.
std::string tagged_field(Tag tag, std::string_view value = {});

/// As text files write it, without the "$" that JCAMP-DX puts in front: "Precursor_m/z".
std::string_view tag_keyword(Tag tag);

/// Lower case, and without white space, control characters, non-ASCII bytes and any of "_/\-".
std::string reduce_keyword(std::string_view keyword);

/// The reduced keyword with a "$" in front, and an ending "cas#" or "casno" cut to "cas".
std::string normalize_tag_keyword(std::string_view keyword);

/// The tag that a keyword or one of its aliases names, in any spelling, with or without its "$".
std::optional<Tag> tag_of_keyword(std::string_view keyword);

/// The tagged field for an MSP line. `value` is the rest of the line after the key; blanks in front
/// of it and the line end are dropped. Nothing when the key names no tag or the value is too long.
std::optional<std::string> key_value_to_tag(std::string_view key, std::string_view value);

/// The tagged field for a JCAMP-DX line such as "##$Precursor_m/z= 445.12".
std::optional<std::string> key_value_line_to_tag(std::string_view line);

/// Without the zeros that end a fraction, and without a point that nothing follows.
std::string_view trim_number_zeros(std::string_view number);

/// Rounded to `decimals` places, and then trimmed likewise.
std::string format_trimmed_number(double value, int decimals);

}  // namespace radida
