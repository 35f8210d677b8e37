// Names texts.
#include "storage/spectrum/names/name_list.h"

#include "base/text.h"

namespace radida {
namespace {

/// Not trim(): in a stored name, tab and line feed are codes for letters.
std::string_view without_outer_blanks(std::string_view text) {
  text = drop(text, text.find_first_not_of(' '));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

std::string_view take_name_segment(std::string_view& text) {
  while (true) {
    const std::size_t end = text.find(kNameSeparator);
    const std::string_view segment = without_outer_blanks(text.substr(0, end));
    text = drop(text, end);
    if (!segment.empty() || text.empty()) return segment;
    // The separator's last blank may be the first of the next one.
    text.remove_prefix(kNameSeparator.size() - 1);
  }
}

std::vector<std::string_view> name_segments(std::string_view text) {
  std::vector<std::string_view> segments;
  for (std::string_view segment; !(segment = take_name_segment(text)).empty();) {
    segments.push_back(segment);
  }
  return segments;
}

std::optional<std::string_view> find_tag_in_list(std::string_view text, Tag tag) {
  for (std::size_t at = text.find(kNameSeparator); at != kNotFound;
       at = text.find(kNameSeparator, at + 1)) {
    const std::string_view rest = text.substr(at + kNameSeparator.size());
    if (parse_tag_code(rest) == tag) return rest.substr(0, rest.find(kNameSeparator));
  }
  return std::nullopt;
}

}  // namespace radida
