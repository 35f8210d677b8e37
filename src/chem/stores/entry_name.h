// The name and comment of a stored structure, and the two texts in which hosts see them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace radida::chem {

enum class NameForm : std::uint8_t {
  Display,   ///< "name/comment", or TAB and the comment; at most 80 characters in all
  Transfer,  ///< the name, CR and the comment
};

/// Hosts ask for the transfer form by negating the size of their buffer.
constexpr NameForm name_form(std::int32_t signed_size) {
  return signed_size < 0 ? NameForm::Transfer : NameForm::Display;
}

struct EntryName {
  std::string name;
  std::string comment;

  /// Each part squeezed, and cut to what a molfile's line holds.
  static EntryName normalized(std::string_view name, std::string_view comment);
  /// From a host's text in transfer form. One without a CR is all name.
  static EntryName parse(std::string_view text);

  /// Empty when both parts are. It fits a buffer of `capacity`; a comment of which next to nothing
  /// would remain is left out.
  std::string text(NameForm form, std::size_t capacity = SIZE_MAX) const;

  /// With "prefix #ordinal." in place of a missing name.
  EntryName or_default(std::string_view prefix, std::uint32_t ordinal) const;
};

/// Of a display form, the part before its comment when that is a default name; else all of it.
std::string_view without_comment_of_default_name(std::string_view text);

}  // namespace radida::chem
