// Number texts such as "5-1, 3; 10-12".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace radida::lookup {

/// Both bounds belong to it, and are at least 1.
struct NumberRange {
  std::uint32_t low;
  std::uint32_t high;
  auto operator<=>(const NumberRange&) const = default;
};

struct NumberList {
  std::vector<NumberRange> ranges;  ///< ascending, and none overlaps another
  bool single = false;              ///< the text was one number and nothing else
};

/// White space, and the no-break space that numbers pasted from tables carry.
constexpr bool is_number_padding(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0';
}

/// Nothing for a text that is no number list. A text of padding alone is an empty list.
std::optional<NumberList> parse_number_ranges(std::string_view text);

}  // namespace radida::lookup
