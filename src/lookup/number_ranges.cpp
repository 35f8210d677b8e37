// Number texts such as "5-1, 3; 10-12".
#include "lookup/number_ranges.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"

namespace radida::lookup {
namespace {

// Turns a number text into ascending, disjoint ranges: the parser reads one number and the mark
// after it per pass, and merging then sorts and joins what overlaps. Ranges that merely touch stay
// apart, so 1-3 and 4-5 remain two, while 1-5 and 3-8 become 1-8.
std::vector<NumberRange> merged(std::vector<NumberRange> ranges) {
  std::ranges::sort(ranges);
  std::vector<NumberRange> disjoint;
  for (const NumberRange& range : ranges) {
    if (disjoint.empty() || range.low > disjoint.back().high) disjoint.push_back(range);
    disjoint.back().high = std::max(disjoint.back().high, range.high);
  }
  return disjoint;
}

}  // namespace

std::optional<NumberList> parse_number_ranges(std::string_view text) {
  std::vector<NumberRange> ranges;
  std::uint32_t before_hyphen = 0;
  bool punctuated = false;
  take_while(text, is_number_padding);
  while (!text.empty()) {
    const std::int32_t value = take_int(text).value_or(0);
    if (value < 1) return std::nullopt;
    const auto number = static_cast<std::uint32_t>(value);
    take_while(text, is_number_padding);

    const bool hyphen = consume(text, "-");
    const bool comma = !hyphen && (consume(text, ",") || consume(text, ";"));
    if (!hyphen && !comma && !text.empty()) return std::nullopt;
    // In "5-1, 3" the 5 is only remembered, the 1 completes the range 1-5, and the 3 stands alone.
    // In "1-3-5" the 3 ends one range and starts the next, which merging joins to 1-5.
    if (before_hyphen != 0) {
      ranges.push_back({std::min(before_hyphen, number), std::max(before_hyphen, number)});
    } else if (!hyphen) {
      ranges.push_back({number, number});
    }
    before_hyphen = hyphen ? number : 0;
    punctuated = punctuated || hyphen || comma;
    take_while(text, is_number_padding);
  }
  const bool single = !punctuated && !ranges.empty();
  return NumberList{merged(std::move(ranges)), single};
}

}  // namespace radida::lookup
