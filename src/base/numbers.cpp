// Decimal numbers in text.
#include "base/numbers.h"

#include <array>
#include <charconv>
#include <system_error>

#include "base/text.h"

namespace radida {
namespace {

struct SignedText {
  bool negative;
  std::string_view magnitude;
};

SignedText split_sign(std::string_view text) {
  text = trim_left(text);
  const bool negative = consume(text, "-");
  if (!negative) consume(text, "+");
  return {negative, text};
}

/// Tells underflow from overflow, which from_chars reports alike.
bool is_below_one(std::string_view number) {
  const std::size_t mark = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, mark);
  const auto point = static_cast<std::int64_t>(std::min(mantissa.find('.'), mantissa.size()));
  const auto first_digit = static_cast<std::int64_t>(mantissa.find_first_of("123456789"));
  const std::int64_t exponent = mark == kNotFound ? 0 : leading_int(number.substr(mark + 1));
  return point - first_digit + exponent < 0;
}

/// The usual number of a peak list: up to 15 digits around a point, and nothing else. Its digits
/// and its power of ten are both exact doubles, so their quotient is correctly rounded.
std::optional<double> take_short_decimal(std::string_view& text) {
  static constexpr std::array kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::string_view rest = text;
  std::uint64_t digits = 0;
  const auto accumulate = [&digits](char c) {
    if (is_digit(c)) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    return is_digit(c);
  };
  take_while(rest, is_blank);
  const std::size_t whole = take_while(rest, accumulate).size();
  const std::size_t places = consume(rest, ".") ? take_while(rest, accumulate).size() : 0;
  if (whole == 0 || whole + places >= kPowersOfTen.size() || to_lower(char_at(rest, 0)) == 'e') {
    return std::nullopt;
  }
  text = rest;
  const auto value = static_cast<double>(static_cast<std::int64_t>(digits));
  return places == 0 ? value : value / kPowersOfTen[places];
}

}  // namespace

std::optional<std::int64_t> take_int64(std::string_view& text) {
  auto [negative, rest] = split_sign(text);
  const std::string_view digits = take_while(rest, is_digit);
  if (digits.empty()) return std::nullopt;
  // from_chars leaves the value alone when the number is out of range.
  std::int64_t value = std::numeric_limits<std::int64_t>::max();
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  text = rest;
  return negative ? -value : value;
}

std::optional<std::int32_t> take_int(std::string_view& text) {
  const std::optional<std::int64_t> value = take_int64(text);
  if (!value) return std::nullopt;
  return saturate<std::int32_t>(*value);
}

std::optional<double> take_double(std::string_view& text) {
  if (const std::optional<double> value = take_short_decimal(text)) return value;
  const auto [negative, rest] = split_sign(text);
  if (!is_digit(char_at(rest, 0)) && char_at(rest, 0) != '.') return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  const auto length = static_cast<std::size_t>(end - rest.data());
  if (error == std::errc::invalid_argument) return std::nullopt;
  if (error == std::errc::result_out_of_range && !is_below_one(rest.substr(0, length))) {
    return std::nullopt;
  }
  text = rest.substr(length);
  return negative ? -value : value;
}

std::uint32_t leading_unsigned(std::string_view text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::uint32_t>::max();
  const std::int64_t value = take_int64(text).value_or(0);
  return static_cast<std::uint32_t>(value > kMax || value < -kMax ? kMax : value);
}

}  // namespace radida
