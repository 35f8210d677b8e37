// From the window of a mass query to a range of index keys.
#include "storage/formula/mass_keys.h"

#include <algorithm>
#include <bit>

#include "storage/spectrum/stored_number.h"

namespace radida {

// Turns the two ends of a query's window into index keys: mass_key_range rounds and checks the
// window, then passes both ends with the same rounding to mass_key, which limits a mass to the
// range of keys before it converts it.
std::uint32_t mass_key(double mass, KeyRounding rounding) {
  // Written as a negation so that a NaN, which fails the comparison, gets the last key too.
  if (!(mass < packed_f32_to_dbl(UINT32_MAX))) return UINT32_MAX;
  if (mass < packed_f32_to_dbl(0)) return 0;
  if (rounding == KeyRounding::Nearest) return dbl_to_packed_f32(mass);
  const std::uint32_t below = truncate_to_packed_f32(mass);
  const auto lower_half = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(mass));
  const bool up = rounding == KeyRounding::Up ? lower_half != 0 : packed_f32_to_dbl(below) < mass;
  return below + (up ? 1 : 0);
}

Result<MassKeyRange> mass_key_range(const MassQuery& query, KeyRounding rounding) {
  if (query.tolerance < 0.0) return Status::BadTolerance;
  const double mass = round_to_precision(query.mass, query.precision);
  if (mass + query.tolerance < 1.0) return Status::MassTooSmall;
  return MassKeyRange{mass_key(std::max(mass - query.tolerance, 1.0), rounding),
                      mass_key(mass + query.tolerance, rounding)};
}

}  // namespace radida
