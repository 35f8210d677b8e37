// Decimal numbers in text.
#include "base/numbers.h"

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
