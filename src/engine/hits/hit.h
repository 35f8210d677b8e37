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
  std::int32_t id_word = 0;  ///< the CAS number, or without one minus the catalogue number
  std::int8_t charge = 0;    ///< only in an MS/MS search
  bool from_main = false;    ///< from a main or CAS-linked library
  StructureRef structure{};

  // Set when the list is completed.
  std::uint32_t id = 0;          ///< only of a spectrum that was read from an mzbin record alone
  std::int32_t probability = 0;  ///< in hundredths of a percent
  /// The place, from 1, of the first hit of the same compound; 0 when the list has no other.
  std::uint16_t mark = 0;
};

}  // namespace radida::engine
