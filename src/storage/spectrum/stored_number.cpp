// Decimal places and rounding of stored numbers.
#include "storage/spectrum/stored_number.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "base/text.h"

namespace radida {
namespace {

// Index 13 is the highest in use: round_to_precision() goes on with at most 12 places and may add
// one, and packed_f32_dec_places() starts from 11 at most.
constexpr std::array kPowersOfTen = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5,  1e6,
                                     1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};
constexpr std::array kInversePowersOfTen = {1e0,  1e-1, 1e-2, 1e-3,  1e-4,  1e-5,  1e-6,
                                            1e-7, 1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13};

/// The decimal places that resolve 2^-bits.
int places_for_bits(int bits) { return static_cast<int>(std::ceil(bits * 0.3010299956639812)); }

void add_one_to_last_digit(std::string& number) {
  // The search passes over trailing nines and the point. "12.99" has its 2 raised and becomes
  // "13.00"; "9.9" has no digit to raise and gets a 1 in front, "10.0".
  const std::size_t raised = number.find_last_not_of("9.");
  const std::size_t carried = raised == kNotFound ? 0 : raised + 1;
  std::replace(number.begin() + static_cast<std::ptrdiff_t>(carried), number.end(), '9', '0');
  if (raised == kNotFound) {
    number.insert(number.begin(), '1');
  } else {
    ++number[raised];
  }
}

}  // namespace

int packed_f32_dec_places(std::uint32_t code) {
  // The last mantissa bit of a word with exponent field e is worth 2^(e-35). For 1.0, e is 8,
  // which leaves 27 bits of fraction.
  const int fraction_bits = 35 - static_cast<int>(code >> 27);
  const double value = packed_f32_to_dbl(code);
  const double fraction = value - std::trunc(value);
  const double half_bit = std::ldexp(0.5, -fraction_bits);

  const auto suffice = [&](int places) {
    const double scale = kPowersOfTen[places];
    const double rounded = std::trunc(fraction * scale + 0.5);
    // The lower edge belongs to this code and the upper one to the next, since dbl_to_packed_f32()
    // rounds ties upwards.
    return rounded >= fraction * scale - half_bit * scale &&
           rounded < fraction * scale + half_bit * scale;
  };
  int places = places_for_bits(fraction_bits);
  while (places > 1 && suffice(places - 1)) --places;
  return places;
}

std::string packed_f32_text(std::uint32_t code) {
  return fmt::format("{:.{}f}", packed_f32_to_dbl(code), packed_f32_dec_places(code));
}

double round_to_precision(double value, double precision) {
  const bool applies =
      precision > 0.0 && precision <= 0.5 && precision <= value && value * 0x1p-27 <= precision;
  if (!applies) return value;
  int places = places_for_bits(-std::ilogb(precision));
  if (places >= 13) return value;
  // A precision of 0.005 keeps 3 places. One of 0.01 would be 10 units of the third place, so it
  // gets 4.
  if (precision * kPowersOfTen[places] > 9.0) ++places;
  const double whole = std::trunc(value);
  return whole +
         std::trunc((value - whole) * kPowersOfTen[places] + 0.5) * kInversePowersOfTen[places];
}

std::optional<std::string> round_number_text(std::string_view text, int decimals) {
  const std::size_t point = text.find('.');
  const std::string_view fraction = point == kNotFound ? "" : text.substr(point + 1);
  if (decimals < 0 || !std::ranges::all_of(text.substr(0, point), is_digit) ||
      !std::ranges::all_of(fraction, is_digit)) {
    return std::nullopt;
  }
  const auto kept = static_cast<std::size_t>(decimals);
  if (fraction.size() <= kept) return std::string(text);

  std::string rounded(text.substr(0, point + 1 + kept));
  if (fraction[kept] >= '5') add_one_to_last_digit(rounded);
  // At 0 places the text still ends in its point: "9.7" is cut to "9.", raised to "10." and ends
  // as "10".
  if (kept == 0) rounded.pop_back();
  return rounded;
}

}  // namespace radida
