// Numbers as spectrum files write them: rounded m/z values and CAS numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace radida::formats {

struct RoundedNumber {
  double value;
  int decimals;  ///< without the zeros at the end; but at least 1 if a fraction was rounded to any

  std::string text() const;
};

/// Rounds a positive number to at most `decimals` places, 7 at most, and fewer for a number too
/// large to have them. A number without a fraction has 0 places.
RoundedNumber round_to_decimals(double value, int decimals);

/// Rounds a plain decimal text. Any other, and one that would shrink to one digit, stays.
std::string rounded_or_as_written(std::string_view number, int decimals);

/// Rounds each number of a list separated by ',' or ';', up to the first empty one.
std::string round_number_list(std::string_view list, int decimals);

/// A record's CAS field holds minus a representative's number, up to this one, in place of a CAS
/// number. Below that it is a CAS number of ten digits that has wrapped around.
inline constexpr std::int32_t kMaxRepresentative = 50'000'000;

constexpr bool is_representative(std::int32_t cas_field) {
  return cas_field < 0 && cas_field >= -kMaxRepresentative;
}

/// The digits of "50-00-0" as one number. 0 for a text with a letter, with a '-' before its first
/// digit, or with more digits than the CAS field holds.
std::uint32_t parse_cas_number(std::string_view text);

/// 50000 is "50-00-0".
std::string format_cas_number(std::uint32_t number);

}  // namespace radida::formats
