// The names text of a user-library record.
#include "storage/annotation/names_text.h"

#include "base/text.h"

namespace radida {

std::optional<std::string_view> find_tag_in_list(std::string_view names, std::string_view code) {
  for (std::size_t at = names.find(code); at != kNotFound; at = names.find(code, at + 1)) {
    if (names.substr(0, at).ends_with(kSegmentSeparator)) return first_segment(names.substr(at));
  }
  return std::nullopt;
}

}  // namespace radida
