// One library spectrum in a hit list.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scoring/hit_values.h"
#include "storage/spectrum/record.h"

namespace radida::engine {

struct HitName {
  /// What tells compounds apart. A peptide's modifications follow a line feed.
  std::string text;
  /// What the host is shown in place of `text`; only MS/MS hits have one.
  std::string shown;
  /// The modifications in `text` are spelt out, and so not yet comparable.
  bool has_named_mods = false;
};

struct Hit {
  Locator locator{};
  HitValues values;
  HitName name;
  std::int32_t id_word = 0;  ///< see id_word_of()
  std::int8_t charge = 0;    ///< only in an MS/MS search
  bool from_main = false;    ///< from a main or CAS-linked library
  StructureRef structure{};

  // Set when the list is completed.
  std::int32_t probability = 0;  ///< in hundredths of a percent
  /// The place, from 1, of the first hit of the same compound; 0 when the list has no other.
  std::uint16_t mark = 0;
};

/// The CAS number, or without one minus the catalogue number.
inline std::int32_t id_word_of(const SpectrumRecord& spectrum) {
  return spectrum.cas != 0 ? spectrum.cas : static_cast<std::int32_t>(0U - spectrum.library_number);
}

}  // namespace radida::engine
