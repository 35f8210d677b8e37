// Decimal numbers in text, and conversions that cannot overflow.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace radida {

/// Truncates towards zero. Values beyond the type's range give its limits; NaN gives 0.
template <std::integral To>
To saturate(double value) {
  using Limits = std::numeric_limits<To>;
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  return static_cast<To>(value);
}

template <std::integral To, std::integral From>
constexpr To saturate(From value) {
  using Limits = std::numeric_limits<To>;
  if (std::cmp_less(value, Limits::min())) return Limits::min();
  if (std::cmp_greater(value, Limits::max())) return Limits::max();
  return static_cast<To>(value);
}

/// floor(value + 0.5), saturated.
template <std::integral To = std::int32_t>
To round_half_up(double value) {
  return saturate<To>(std::floor(value + 0.5));
}

// Each take_ function reads white space, an optional sign and a decimal number, and removes them
// from `text`. When there is no number it gives nothing and leaves `text` as it was.

/// Numbers beyond 64 bits saturate, so a caller's range check sees them as too large.
std::optional<std::int64_t> take_int64(std::string_view& text);

/// Numbers beyond 32 bits saturate.
std::optional<std::int32_t> take_int(std::string_view& text);

/// With fraction and exponent; never "inf", "nan" or hexadecimal. The result is finite: a number
/// too large for a double is no number, and one too small is 0.
std::optional<double> take_double(std::string_view& text);

// The number with which `text` begins, or 0.
inline std::int32_t leading_int(std::string_view text) { return take_int(text).value_or(0); }
inline double leading_double(std::string_view text) { return take_double(text).value_or(0.0); }
/// A negative number wraps around, as a 32-bit strtoul has it.
std::uint32_t leading_unsigned(std::string_view text);

}  // namespace radida
