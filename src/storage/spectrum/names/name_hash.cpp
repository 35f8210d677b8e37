// The hash that keys the name and formula indexes.
#include "storage/spectrum/names/name_hash.h"

#include "base/text.h"

namespace radida {

// Reduces a name to its normal form and folds the bytes into a 32-bit key, so that spellings
// differing only in case, outer blanks or dropped punctuation share one key.
std::uint32_t name_hash(std::string_view text) {
  std::uint32_t hash = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The shifts run 0, 7, 14, 21, 2, 9, so neighbouring bytes overlap by one bit.
    hash ^= std::uint32_t{byte_value(text[i])} << (7 * i % 26);
  }
  return hash;
}

std::string strip_name_punctuation(std::string_view text) {
  std::string joined(text);
  std::erase_if(joined, [](char c) { return contains("[]()- ", c); });

  std::string stripped;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    // Judged on the joined text: in "2,(3)" the comma stays, giving "2,3".
    const bool between_digits =
        !stripped.empty() && is_digit(stripped.back()) && is_digit(char_at(joined, i + 1));
    if (joined[i] != ',' || between_digits) stripped += joined[i];
  }
  return stripped;
}

std::string normalized_name(std::string_view name) {
  return strip_name_punctuation(upper_case(trim(name)));
}

}  // namespace radida
