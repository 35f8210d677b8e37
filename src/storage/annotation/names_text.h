// The names text of a user-library record: name, synonyms and tagged fields joined by " $$ ".
#pragma once

#include <optional>
#include <string_view>

namespace radida {

inline constexpr std::string_view kSegmentSeparator = " $$ ";

/// The text up to the first separator, or all of it.
constexpr std::string_view first_segment(std::string_view names) {
  return names.substr(0, names.find(kSegmentSeparator));
}

/// The first segment that follows a separator and begins with `code`, such as "$:27"; the code is
/// part of the result. The text's very first segment follows no separator.
std::optional<std::string_view> find_tag_in_list(std::string_view names, std::string_view code);

}  // namespace radida
