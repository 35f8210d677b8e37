// From the window of a mass query to the range of index keys that covers it.
#pragma once

#include <cstdint>

#include "base/result.h"
#include "storage/formula/mass_query.h"

namespace radida {

enum class KeyRounding : std::uint8_t {
  Nearest,
  Up,       ///< one key higher unless the lower 32 bits of the double are all zero
  Ceiling,  ///< the least key that is not below the mass
};

/// A packed f32. A mass beyond the range of keys gives the first or the last key.
std::uint32_t mass_key(double mass, KeyRounding rounding);

/// Both bounds belong to it.
struct MassKeyRange {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
};

struct PrecursorWindow {
  MassKeyRange keys;
  QueryPolarity polarity = QueryPolarity::Either;
};

/// For a tolerance in mass units. The mass is first rounded to its precision, and the window does
/// not reach below 1.
Result<MassKeyRange> mass_key_range(const MassQuery& query, KeyRounding rounding);

}  // namespace radida
