// Sets of characters that part the tokens of a line.
#pragma once

#include <array>
#include <string_view>

#include "base/text.h"

namespace radida::formats {

/// A table, because it is asked about nearly every byte of a file.
class Separators {
 public:
  constexpr explicit Separators(std::string_view characters) {
    for (const char c : characters) members_.at(byte_value(c)) = true;
  }

  constexpr bool contains(char c) const { return members_[byte_value(c)]; }

  constexpr void skip(std::string_view& text) const {
    take_while(text, [this](char c) { return contains(c); });
  }

  /// Removes the next token and the one separator behind it. Empty when there is none.
  constexpr std::string_view take_token(std::string_view& text) const {
    skip(text);
    const std::string_view token = take_while(text, [this](char c) { return !contains(c); });
    text = drop(text, 1);
    return token;
  }

 private:
  std::array<bool, 256> members_{};
};

// Lines hold no white space but blanks.
inline constexpr Separators kBlanks(" ");
inline constexpr Separators kJcampSeparators(" ,;");
inline constexpr Separators kMspSeparators(" ,;:()[]}");

/// Whether the line is one with which an MSP entry ends the one before it.
inline bool is_msp_name_line(std::string_view line) {
  constexpr std::string_view kKey = "NAME";
  kMspSeparators.skip(line);
  return kMspSeparators.contains(char_at(line, kKey.size())) &&
         to_upper(line.front()) == kKey.front() && starts_with_ignoring_case(line, kKey);
}

}  // namespace radida::formats
