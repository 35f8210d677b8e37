// The fixed-width numbers in which masses, m/z values and intensities are stored.
//
// A packed f32 is an unsigned float of 5 exponent and 27 mantissa bits: a double with its exponent
// rebased and its mantissa cut. Every word is a value in [2^-8, 2^24), and words are ordered like
// their values. A stored value is one word that holds either hundredths or a packed f32.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace radida {

inline constexpr std::uint32_t kPackedOne = 0x40000000;

/// The packed 0.75, from which on a stored value is packed. As a precursor it stands for one whose
/// m/z is not stated.
inline constexpr std::uint32_t kFirstPackedValue = 0x3C000000;

/// The same mark in hundredths. Anything below it means that there is no precursor.
inline constexpr std::uint32_t kUnstatedPrecursorHundredths = 75;

constexpr double packed_f32_to_dbl(std::uint32_t code) {
  return std::bit_cast<double>((std::uint64_t{code} << 25) + 0x3F70'0000'0000'0000);
}

/// The code at or below `value`. Outside the range the exponent wraps, so check the range first.
constexpr std::uint32_t truncate_to_packed_f32(double value) {
  return static_cast<std::uint32_t>((std::bit_cast<std::uint64_t>(value) + 0x0090'0000'0000'0000) >>
                                    25);
}

/// The nearest code, ties upwards. The range is not checked.
constexpr std::uint32_t dbl_to_packed_f32(double value) {
  const auto first_dropped_bit =
      static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value) >> 24) & 1U;
  return truncate_to_packed_f32(value) + first_dropped_bit;
}

/// Whether dbl_to_packed_f32() gives the value's own code.
constexpr bool fits_packed_f32(double value) {
  return value >= packed_f32_to_dbl(0) && value <= packed_f32_to_dbl(UINT32_MAX);
}

/// The least value that rounds to `code`; 0 for code 0.
constexpr double packed_f32_lower_edge(std::uint32_t code) {
  return code == 0 ? 0.0 : (packed_f32_to_dbl(code - 1) + packed_f32_to_dbl(code)) * 0.5;
}

/// The fewest decimal places, 1 to 11, that reproduce the value within half a bit.
int packed_f32_dec_places(std::uint32_t code);

/// The value with just those places.
std::string packed_f32_text(std::uint32_t code);

/// An intensity of 4 exponent and 10 mantissa bits above two flag bits. The word 0 is 0.
constexpr double packed_f16_to_dbl(std::uint16_t word) {
  if (word == 0) return 0.0;
  return std::bit_cast<double>((std::uint64_t{word & 0xFFFCU} << 40) + 0x3F90'0000'0000'0000);
}

constexpr bool is_hundredths(std::uint32_t stored_value) {
  return stored_value < kFirstPackedValue || stored_value == UINT32_MAX;
}

/// Whether a stored value is at least 1.0, as a usable precursor m/z is.
constexpr bool is_at_least_one(std::uint32_t stored_value) {
  return stored_value >= (is_hundredths(stored_value) ? 100 : kPackedOne);
}

/// Whether a record's packed exact mass states one. All bits set mean that it has none.
constexpr bool is_exact_mass(std::uint32_t code) {
  return code >= kPackedOne && code != UINT32_MAX;
}

constexpr double stored_value_to_dbl(std::uint32_t stored_value) {
  return is_hundredths(stored_value) ? stored_value / 100.0 : packed_f32_to_dbl(stored_value);
}

/// An exact half hundredth rounds down.
constexpr std::uint32_t stored_value_hundredths(std::uint32_t stored_value) {
  if (is_hundredths(stored_value)) return stored_value;
  return static_cast<std::uint32_t>(packed_f32_to_dbl(stored_value) * 100.0 + 0.499999);
}

/// Rounds `value` to the decimal place that an uncertainty of `precision` calls for. A precision
/// above 0.5 or above the value, or finer than a packed f32 resolves, leaves it as it is.
double round_to_precision(double value, double precision);

/// Rounds a text of digits with at most one point to at most `decimals` places, halves upwards.
/// Any other text, and a negative `decimals`, give nothing.
std::optional<std::string> round_number_text(std::string_view text, int decimals);

}  // namespace radida
