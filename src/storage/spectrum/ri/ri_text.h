// Retention indexes as text: items such as "s=1234 n=1210/5/3", and mentions in comments.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "storage/spectrum/ri/retention_index.h"

namespace radida {

/// An index of at least 1 after "|RI:", " RI=" or " RI:". Its type is Unspecified.
std::optional<RetentionIndex> find_ri_in_text(std::string_view text);

/// Adds the items of `text` to the list, which may be of either kind. What cannot be read is passed
/// over. Gives the size of the list, or 0 for a blank text.
std::size_t parse_ri_items(RiList& list, std::string_view text);

/// The same, but a text that is only a number becomes the whole list, and any other text that
/// begins with a number is not read and gives 0.
std::size_t parse_ri_list_text(RiList& list, std::string_view text);

/// The items, with short names.
std::string ri_block_to_text(const RiBlock& block);

/// The items of the first three entries.
std::string ri_list_to_text(const RiList& list, RiNames names);

}  // namespace radida
