// How much of a stored spectrum a read delivers.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "storage/spectrum/names/compound_name.h"

namespace radida {

/// Without any of these a read gives the data record's fields, the exact mass, the retention
/// indexes, and those side texts for which the spectrum has buffers.
enum class ReadFlag : std::uint16_t {
  Synonyms = 0x001,
  /// A 16-bit user library's spectrum without synonyms takes the main library's for its CAS number.
  SynonymFallback = 0x002,
  /// The contributor text and the same-CAS locators, where the spectrum asks for them.
  LinkedData = 0x004,
  Checksum = 0x008,     ///< record_crc
  NoExactMass = 0x010,  ///< do not compute one from the formula
  NoRetentionIndexes = 0x020,
  ShortMzbinName = 0x040,  ///< do not inflate the full name of an mzbin record
  NoPeakTexts = 0x080,
  /// Do not search the comment and the tagged fields for the precursor and its charge.
  NoPrecursor = 0x1000,

  /// No peaks, no computed mass and no side texts but the evaluation texts. Each of the flags
  /// below adds to a light read, and needs those above it.
  Light = 0x100,
  SynonymCount = 0x200,
  AnnotationTags = 0x400,
  PrecursorSummary = 0x800,
};
using ReadFlags = Flags<ReadFlag>;

enum class NameForm : std::uint8_t {
  Stored,    ///< with its coded fragments, which costs nothing
  Expanded,  ///< fragments spelled out
  Display,   ///< also capitalised, and with Greek words as single letters
};

constexpr NameOptions name_options(NameForm form, LibraryKind library) {
  if (form == NameForm::Stored) return NameOption::Unchanged;
  return form == NameForm::Display ? readable_name_options(library) : NameOptions();
}

struct ReadOptions {
  ReadFlags flags{};
  NameForm names = NameForm::Expanded;
};

/// All that a host gets from a full read.
inline constexpr ReadOptions kFullRead = {
    {ReadFlag::Synonyms, ReadFlag::LinkedData, ReadFlag::Checksum}, NameForm::Display};

}  // namespace radida
