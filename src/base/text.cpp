// 8-bit text: fixed-size fields, white space, and comparison without regard to ASCII case.
#include "base/text.h"

#include <algorithm>
#include <cstring>

namespace radida {

std::string_view field_text(std::span<const char> field) {
  const std::string_view whole(field.data(), field.size());
  // Without a NUL, find gives npos and substr keeps the whole field. The result is a view into the
  // field and changes or dies with it.
  return whole.substr(0, whole.find('\0'));
}

void copy_bounded(std::span<char> field, std::string_view text) {
  // An empty field has no place even for the NUL, and size() - 1 would wrap round to a huge
  // length.
  if (field.empty()) return;
  const std::size_t length = std::min(text.size(), field.size() - 1);
  // memmove, because the text may lie in the same field. The zeroing has to come after it, or it
  // could wipe text that is still to be moved.
  if (length > 0) std::memmove(field.data(), text.data(), length);
  std::ranges::fill(field.subspan(length), '\0');
}

bool append_bounded(std::span<char> field, std::string_view text) {
  // The strict comparison keeps a byte for the NUL: a field of 8 holding "abcd" takes 3 more
  // characters but not 4. A field without a NUL counts as full and is refused.
  return field_text(field).size() + text.size() < field.size() && append_truncated(field, text);
}

bool append_truncated(std::span<char> field, std::string_view text) {
  const std::span<char> room = field.subspan(field_text(field).size());
  // One byte of room is just the place of the NUL, and a field without a NUL leaves no room at
  // all.
  if (text.empty() || room.size() < 2) return false;
  copy_bounded(room, text);
  return true;
}

std::string_view trim_left(std::string_view text) {
  take_while(text, is_space);
  return text;
}

std::string_view trim_right(std::string_view text) {
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trim(std::string_view text) { return trim_right(trim_left(text)); }

std::vector<std::string_view> split_tokens(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> tokens;
  // When only separators are left, the search gives npos, which drop turns into an empty text, and
  // the loop ends. With "," as separator, ",a,,b" gives "a" and "b". The tokens are views into the
  // caller's text.
  while (!(text = drop(text, text.find_first_not_of(separators))).empty()) {
    tokens.push_back(text.substr(0, text.find_first_of(separators)));
    text.remove_prefix(tokens.back().size());
  }
  return tokens;
}

std::string squeeze_spaces(std::string_view text) {
  std::string squeezed;
  // Trimming first is what makes back() below valid: the first character is not a space, so the
  // result is no longer empty when a space is met. It also prevents a blank at the end.
  for (const char c : trim(text)) {
    if (!is_space(c)) {
      squeezed += c;
    } else if (squeezed.back() != ' ') {
      squeezed += ' ';
    }
  }
  return squeezed;
}

std::size_t count_nonblank(std::string_view text) {
  return text.size() - static_cast<std::size_t>(std::ranges::count_if(text, is_space));
}

std::string upper_case(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = to_upper(c);
  return result;
}

std::string lower_case(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = to_lower(c);
  return result;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return to_upper(x) == to_upper(y); });
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  // A text shorter than the prefix stays shorter after substr, and texts of unequal length never
  // compare equal.
  return equals_ignoring_case(text.substr(0, prefix.size()), prefix);
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         equals_ignoring_case(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t find_ignoring_case(std::string_view text, std::string_view needle) {
  // Written as a sum because text.size() - needle.size() would wrap round for a needle longer than
  // the text.
  for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
    if (starts_with_ignoring_case(text.substr(i), needle)) return i;
  }
  return kNotFound;
}

}  // namespace radida
