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

struct Scan {
  std::size_t at = 0;
  std::int32_t lines = 0;
  std::uint8_t state = shift_of(Start);

  void step(std::string_view text) {
    state = static_cast<std::uint8_t>(kSteps[byte_value(text[at++])] >> state);
    lines += int{state == shift_of(Start)};
  }
  bool is_over(std::int32_t limit) const { return lines >= limit || state == shift_of(Failed); }
};

/// Goes by whole blocks, and gives a place shortly before the last line end that it has passed.
Scan scan_blocks(std::string_view text, std::int32_t limit) {
  constexpr int kBlockSize = 16;
  Scan before_line_end;
  for (Scan scan; scan.at + kBlockSize <= text.size();) {
    const Scan before = scan;
#pragma GCC unroll 16
    for (int i = 0; i < kBlockSize; ++i) scan.step(text);
    if (scan.is_over(limit)) break;
    if (scan.lines > before.lines) before_line_end = before;
  }
  return before_line_end;
}

}  // namespace

std::int32_t skip_plain_pairs(std::string_view& text, std::int32_t limit) {
  Scan scan = scan_blocks(text, limit);
  std::size_t skipped = 0;
  while (scan.at < text.size() && !scan.is_over(limit)) {
    scan.step(text);
    if (scan.state == shift_of(Start)) skipped = scan.at;
  }
  text.remove_prefix(skipped);
  return scan.lines;
}

}  // namespace radida::formats
