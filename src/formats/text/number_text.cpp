// Numbers as spectrum files write them.
#include "formats/text/number_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/text.h"
#include "storage/spectrum/stored_number.h"

namespace radida::formats {

std::string RoundedNumber::text() const { return fmt::format("{:.{}f}", value, decimals); }

RoundedNumber round_to_decimals(double value, int decimals) {
  static constexpr std::array kPowersOfTen = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
  double whole = 0.0;
  const double fraction = std::modf(value, &whole);
  if (fraction <= 0.0) return {whole, 0};

  // Error grows with the whole part: at 1e9 this is about 3.6e-6, so the loop below goes from 7
  // places to 5, where the scaled error is 0.36.
  const double noise = whole * 16 * std::numeric_limits<double>::epsilon();
  int places = std::clamp(decimals, 0, static_cast<int>(kPowersOfTen.size()) - 1);
  while (places > 0 && noise * kPowersOfTen[places] > 1.0) --places;
  auto digits = static_cast<std::int32_t>(std::floor(kPowersOfTen[places] * fraction + 0.5));
  const double rounded = digits / kPowersOfTen[places] + whole;
  // Runs after the value is computed, since it uses up the digits. 0.99996 to 4 places carries to
  // 10000, which gives 1.0 with 1 place.
  for (; places > 1 && digits % 10 == 0; --places) digits /= 10;
  return {rounded, places};
}

std::string rounded_or_as_written(std::string_view number, int decimals) {
  std::optional<std::string> rounded = round_number_text(number, decimals);
  return rounded && rounded->size() > 1 ? std::move(*rounded) : std::string(number);
}

std::string round_number_list(std::string_view list, int decimals) {
  std::string rounded;
  while (true) {
    rounded += take_while(list, is_blank);
    const std::size_t end = list.find_first_of(",;");
    const std::string_view number = trim_right(list.substr(0, end));
    // The rest is copied with its separator, so "1.26,,3.47" keeps 3.47 as written.
    if (number.empty()) return rounded.append(list);
    rounded += rounded_or_as_written(number, decimals);
    if (end == kNotFound) return rounded;
    // Copies what was trimmed behind the number and the separator: two characters for "12.5 ;".
    rounded += list.substr(number.size(), end + 1 - number.size());
    list.remove_prefix(end + 1);
  }
}

std::uint32_t parse_cas_number(std::string_view text) {
  // Wraps to 4,244,967,296. From there up, the signed CAS field would read as a representative.
  constexpr auto kFirstRepresentative = static_cast<std::uint32_t>(-kMaxRepresentative);
  std::uint64_t number = 0;
  bool has_digit = false;
  for (const char c : text) {
    if (is_letter(c) || (c == '-' && !has_digit)) return 0;
    if (!is_digit(c)) continue;
    has_digit = true;
    number = number * 10 + static_cast<unsigned>(c - '0');
    // Tested at each digit, so a long run of digits returns before 64 bits can overflow.
    if (number >= kFirstRepresentative) return 0;
  }
  return static_cast<std::uint32_t>(number);
}

std::string format_cas_number(std::uint32_t number) {
  // Padding keeps the subtraction below from wrapping for numbers under 100.
  const std::string digits = fmt::format("{:>3}", number);
  const std::size_t head = digits.size() - 3;
  return fmt::format("{}-{}-{}", digits.substr(0, head), digits.substr(head, 2), digits.back());
}

}  // namespace radida::formats
