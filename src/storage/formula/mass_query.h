// Mass queries: short texts such as "m 180.0634 r 5" or "f C6H12O6 g Na l H" that name a mass and
// a tolerance; see docs/formats/mass-queries.md.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/result.h"

namespace radida {

enum class MassQueryMode : std::uint8_t {
  ExactMass = 0,  ///< the mass of a neutral compound
  PeakMz = 1,     ///< the m/z of a peak
  PeakRange = 2,  ///< the same for range searches, which apply a tolerance in ppm themselves
  Precursor = 3,  ///< the m/z of a precursor ion
};

enum class QueryPolarity : std::int8_t { Either = 0, Positive = 1, Negative = -1 };

struct MassQuery {
  double mass = 0.0;
  double precision = 0.0;         ///< standard uncertainty of the mass; 0 for a measured one
  double tolerance = 0.0;         ///< half the width of the window
  bool tolerance_in_ppm = false;  ///< only for PeakRange; otherwise it is in mass units
  QueryPolarity polarity = QueryPolarity::Either;  ///< only for Precursor
  std::uint32_t i_value = 0;                       ///< the "i" item, if that is above 0
};

/// `text` is a field that holds the query. A formula whose letter case had to be corrected is put
/// back into it in its normal form.
Result<MassQuery> parse_mass_query(std::span<char> text, MassQueryMode mode);

/// Half a unit of the last digit of a number as `text` writes it, relative to the number, plus 2 %.
double relative_precision(double value, std::string_view text);

}  // namespace radida
