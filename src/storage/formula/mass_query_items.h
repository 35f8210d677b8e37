// The items of a mass query as they are written, before anything is computed from them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/result.h"
#include "storage/formula/composition.h"
#include "storage/formula/mass_query.h"

namespace radida {

enum class ToleranceUnit : std::uint8_t { None, Mass, Ppm, Fraction };

struct MassQueryItems {
  std::optional<double> measured_mass;  ///< "m"
  double written_precision = 0.0;       ///< of measured_mass, as a fraction of it
  Composition formula;                  ///< "f"
  Composition gained;                   ///< "g"
  Composition lost;                     ///< "l"
  double tolerance = 0.0;               ///< "a" or "r"
  ToleranceUnit tolerance_unit = ToleranceUnit::None;
  std::int32_t charge = 0;                ///< "c"
  std::optional<QueryPolarity> polarity;  ///< "p"
  std::int32_t isotope = 0;               ///< "i", or "[k]" after the formula
  std::int32_t divisor = 1;               ///< "/z" after the mass or formula
  bool count_electrons = true;            ///< "e"
};

/// Checks that each item is readable, and allowed in the mode and beside those before it.
/// Corrects the letter case of formulas in `text`.
Result<MassQueryItems> read_mass_query_items(std::span<char> text, MassQueryMode mode);

}  // namespace radida
