// 8-bit text: fixed-size fields, white space, and comparison without regard to ASCII case.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"

namespace radida {

inline constexpr std::size_t kNotFound = std::string_view::npos;

/// The text in a field: up to its first NUL, or all of the field if a host left none.
std::string_view field_text(std::span<const char> field);

/// A NUL-terminated text of the host's; empty for a null pointer.
inline std::string_view text_or_empty(const char* text) { return text == nullptr ? "" : text; }

/// A host's buffer; empty when the pointer is null or the size is not positive.
template <typename T>
std::span<T> buffer_of(T* data, std::ptrdiff_t size) {
  if (data == nullptr || size <= 0) return {};
  return {data, static_cast<std::size_t>(size)};
}

/// Puts as much of `text` into `field` as leaves room for a NUL, and zeroes the rest.
/// The two may overlap.
void copy_bounded(std::span<char> field, std::string_view text);

/// Shortens `text`, if need be, so that it fits `capacity` bytes with its NUL.
inline void cut_to_capacity(std::string& text, std::size_t capacity) {
  if (text.size() >= capacity) text.resize(capacity == 0 ? 0 : capacity - 1);
}

/// Appends all of `text` to the text in `field`, or nothing. False when nothing was appended.
bool append_bounded(std::span<char> field, std::string_view text);

/// Appends as much of `text` as fits. False when nothing was appended.
bool append_truncated(std::span<char> field, std::string_view text);

/// The character at `index`, or NUL beyond the end: lets a parser look ahead without a test.
constexpr char char_at(std::string_view text, std::size_t index) {
  return index < text.size() ? text[index] : '\0';
}

/// What follows the first `count` characters; empty if there are fewer.
constexpr std::string_view drop(std::string_view text, std::size_t count) {
  return text.substr(count < text.size() ? count : text.size());
}

/// Removes the leading characters that satisfy `predicate` from `text` and returns them.
template <typename Predicate>
constexpr std::string_view take_while(std::string_view& text, Predicate predicate) {
  std::size_t count = 0;
  while (count < text.size() && predicate(text[count])) ++count;
  const std::string_view taken = text.substr(0, count);
  text.remove_prefix(count);
  return taken;
}

/// Removes `prefix` from `text` if it is there.
constexpr bool consume(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

constexpr bool contains(std::string_view text, std::string_view needle) {
  return text.find(needle) != kNotFound;
}
constexpr bool contains(std::string_view text, char c) { return text.find(c) != kNotFound; }

std::string_view trim_left(std::string_view text);
std::string_view trim_right(std::string_view text);
std::string_view trim(std::string_view text);

/// The runs of characters between `separators`; never an empty one.
std::vector<std::string_view> split_tokens(std::string_view text, std::string_view separators);

/// Trims the text and makes each run of white space inside it one blank.
std::string squeeze_spaces(std::string_view text);

std::size_t count_nonblank(std::string_view text);

std::string upper_case(std::string_view text);
std::string lower_case(std::string_view text);

bool equals_ignoring_case(std::string_view a, std::string_view b);
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix);

/// Position of the first occurrence, or kNotFound. An empty needle is found at 0.
std::size_t find_ignoring_case(std::string_view text, std::string_view needle);

}  // namespace radida
