// The hash that keys the name and formula indexes. Stored keys depend on every detail here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace radida {

std::uint32_t name_hash(std::string_view text);

/// Drops brackets, parentheses, hyphens, blanks, and commas that do not stand between digits.
std::string strip_name_punctuation(std::string_view text);

/// The form in which names are hashed and compared: trimmed, upper case, without punctuation.
std::string normalized_name(std::string_view name);

inline std::uint32_t name_hash_key(std::string_view name) {
  return name_hash(normalized_name(name));
}

}  // namespace radida
