// Recognising lines of two plain numbers.
//
// They make up most of a spectrum file. A loop for each number would mispredict every number's end,
// so a state machine takes the characters without a branch.
#include "formats/text/plain_pairs.h"

#include <array>

#include "base/ascii.h"

namespace radida::formats {
namespace {

enum State : std::uint8_t { Start, AfterLf, Mz, MzFraction, Gap, Height, HeightFraction, Failed };

constexpr State next_state(State state, char c) {
  const bool ends_line = c == '\n' || c == '\r';
  switch (state) {
    case Start:
      if (c == '\n') return AfterLf;
      [[fallthrough]];
    case AfterLf:
      return is_digit(c) ? Mz : Failed;
    case Mz:
    case MzFraction:
      if (is_digit(c)) return state;
      if (is_blank(c)) return Gap;
      return state == Mz && c == '.' ? MzFraction : Failed;
    case Gap:
      if (is_blank(c)) return Gap;
      return is_digit(c) ? Height : Failed;
    case Height:
    case HeightFraction:
      if (is_digit(c)) return state;
      if (ends_line) return Start;
      return state == Height && c == '.' ? HeightFraction : Failed;
    case Failed:
      break;
  }
  return Failed;
}

/// A word for each character, with a byte for each state. States are held as the shift that leads
/// to their byte, so that a step is one shift rather than a look-up that waits for the last.
constexpr unsigned shift_of(State state) { return 8U * state; }
constexpr auto kSteps = [] {
  std::array<std::uint64_t, 256> steps{};
  for (std::size_t c = 0; c < steps.size(); ++c) {
    for (std::uint8_t state = Start; state <= Failed; ++state) {
      const State next = next_state(State{state}, static_cast<char>(c));
      steps.at(c) |= std::uint64_t{shift_of(next)} << shift_of(State{state});
    }
  }
  return steps;
}();

}  // namespace

std::int32_t skip_plain_pairs(std::string_view& text, std::int32_t limit) {
  // How far the last character reaches that did not, and that did, end a line.
  std::array<std::size_t, 2> reached{};
  std::int32_t count = 0;
  std::uint8_t state = shift_of(Start);
  for (std::size_t at = 0; at < text.size() && count < limit && state != shift_of(Failed); ++at) {
    state = static_cast<std::uint8_t>(kSteps[byte_value(text[at])] >> state);
    const int line_ended = int{state == shift_of(Start)};
    count += line_ended;
    reached[line_ended] = at + 1;
  }
  text.remove_prefix(reached[1]);
  return count;
}

}  // namespace radida::formats
