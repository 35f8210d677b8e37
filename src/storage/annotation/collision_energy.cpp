// Collision energies as precursor summaries write them.
#include "storage/annotation/collision_energy.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/tags.h"

namespace radida {
namespace {

/// Of a stepped energy such as "20-30-40".
constexpr int kMostSteps = 7;
constexpr std::size_t kLongestUnit = 3;
/// Smaller energies keep two decimal places instead of one.
constexpr double kSmallEnergy = 2.0;

/// Empty when the text has no digit.
std::string_view from_first_number(std::string_view text) {
  const std::size_t digit = text.find_first_of("0123456789");
  if (digit == kNotFound) return {};
  return text.substr(digit > 0 && text[digit - 1] == '.' ? digit - 1 : digit);
}

std::string_view take_decimal(std::string_view& text) {
  const std::string_view whole = text;
  take_while(text, is_digit);
  if (consume(text, ".")) take_while(text, is_digit);
  return whole.substr(0, whole.size() - text.size());
}

std::string rounded_energy(std::string_view number) {
  const int decimals = leading_double(number) < kSmallEnergy ? 2 : 1;
  const std::string rounded = round_number_text(trim_number_zeros(number), decimals).value_or("");
  return rounded.empty() ? "0" : rounded;
}

/// The number at the front and the steps that are joined to it.
std::string take_steps(std::string_view& text) {
  std::string steps = rounded_energy(take_decimal(text));
  for (int count = 1; count < kMostSteps; ++count) {
    const char separator = char_at(text, 0);
    if ((separator != '-' && separator != '/') || !is_digit(char_at(text, 1))) break;
    std::string_view rest = text.substr(1);
    const std::string_view number = take_decimal(rest);
    if (leading_double(number) <= 0) break;
    steps += separator + rounded_energy(number);
    text = rest;
  }
  return steps;
}

/// The whole text unless its last item holds a positive number.
std::string_view last_listed_energy(std::string_view list) {
  const std::size_t comma = list.rfind(',');
  if (comma == kNotFound) return list;
  const std::string_view last = list.substr(comma + 1);
  return leading_double(from_first_number(last)) > 0 ? last : list;
}

std::string_view unit_of(std::string_view text, InstrumentClass instrument) {
  if (text.empty()) return states_energy_in_volts(instrument) ? "V" : "";
  if (text.starts_with('%')) return "%";
  const std::string_view word = take_while(text, is_letter);
  return word.size() <= kLongestUnit ? word : "";
}

}  // namespace

std::string tagged_energy_text(std::string_view value, int ms_level, InstrumentClass instrument) {
  if (std::ranges::count(value, ',') + 2 == ms_level) value = last_listed_energy(value);
  value = from_first_number(value);
  if (value.empty()) return {};
  std::string energy = take_steps(value);
  return energy.append(unit_of(trim_left(value), instrument));
}

std::string normalize_energy_text(std::string_view value) {
  value = from_first_number(last_listed_energy(value));
  if (value.empty()) return {};
  std::string energy = take_steps(value);
  return energy.append(trim_left(value).substr(0, kLongestUnit));
}

}  // namespace radida
