// Names texts: the name, synonyms and tagged fields of a stored spectrum, joined by " $$ ".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "storage/spectrum/tags.h"

namespace radida {

inline constexpr std::string_view kNameSeparator = " $$ ";

/// The first segment that is not blank, trimmed; empty when there is none.
/// `text` is left at the separator that ends the segment.
std::string_view take_name_segment(std::string_view& text);

inline std::string_view first_name_segment(std::string_view text) {
  return take_name_segment(text);
}

/// All segments that are not blank, trimmed.
std::vector<std::string_view> name_segments(std::string_view text);

/// The first whole field with that tag which follows a separator, untrimmed.
std::optional<std::string_view> find_tag_in_list(std::string_view text, Tag tag);

}  // namespace radida
