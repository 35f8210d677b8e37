// The name and comment of a stored structure, and the two texts in which hosts see them.
#include "chem/stores/entry_name.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/text.h"
#include "chem/molfile/parsed_molfile.h"

namespace radida::chem {

EntryName EntryName::normalized(std::string_view name, std::string_view comment) {
  const auto normalize = [](std::string_view text) {
    // Squeezing first keeps surplus spaces from using up the line. The cut may fall just behind a
    // space, so its result is squeezed again.
    return squeeze_spaces(squeeze_spaces(text).substr(0, kMaxLineLength));
  };
  return {normalize(name), normalize(comment)};
}

EntryName EntryName::parse(std::string_view text) {
  const std::string_view name = text.substr(0, text.find('\r'));
  return normalized(name, drop(text, name.size() + 1));
}

std::string EntryName::text(NameForm form, std::size_t capacity) const {
  constexpr std::size_t kLeastComment = 3;
  if (capacity == 0 || (name.empty() && comment.empty())) return {};
  const bool display = form == NameForm::Display;
  // One character of the capacity is held back; the test for zero above keeps the subtraction from
  // wrapping round.
  const std::size_t room = display ? std::min(capacity - 1, kMaxLineLength) : capacity - 1;

  std::string text = name;
  const bool has_second_part = !display || !comment.empty();
  // With room for 80, a name of 76 leaves space for the separator and three characters of a longer
  // comment (76 + 1 + 3 = 80); after a name of 77 both are left out. A comment of one or two
  // characters goes in whole or not at all.
  if (has_second_part && name.size() + 1 + std::min(comment.size(), kLeastComment) <= room) {
    const char display_separator = name.empty() ? '\t' : '/';
    text += display ? display_separator : '\r';
    text += comment;
  }
  return text.substr(0, room);
}

EntryName EntryName::or_default(std::string_view prefix, std::uint32_t ordinal) const {
  return {name.empty() ? fmt::format("{} #{}.", prefix, ordinal) : name, comment};
}

std::string_view without_comment_of_default_name(std::string_view text) {
  const std::string_view name = text.substr(0, text.find('/'));
  std::string_view rest = drop(name, name.find(" #"));
  // In "Lib #7./note" the rest shrinks from " #7." to "7." to ".", so the comment goes. "Lib #7b"
  // leaves "b", and the text comes back whole.
  const bool is_default = consume(rest, " #") && !take_while(rest, is_digit).empty() && rest == ".";
  return is_default ? name : text;
}

}  // namespace radida::chem
