// Stored compound names and their expansion into readable text; see docs/formats/compound-names.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/flags.h"
#include "storage/spectrum/names/greek.h"

namespace radida {

/// The values are those that hosts pass. Without any, a name is only expanded.
enum class NameOption : std::uint32_t {
  Readable = 0x01,          ///< Capitalize and GreekCodes together
  Capitalize = 0x02,        ///< a name that holds a fragment other than a Greek letter
  GreekCodes = 0x04,        ///< dotted Greek words become their codes
  CapitalizeAlways = 0x10,  ///< with Readable or Capitalize: a name without fragments too
  Unchanged = 0x20,
  FirstNameOnly = 0x40,  ///< stop at the first " $$ "
};
using NameOptions = Flags<NameOption>;

/// How the names of a library of this kind are shown. Users choose their own capitals.
constexpr NameOptions readable_name_options(LibraryKind kind) {
  if (kind != LibraryKind::Main && kind != LibraryKind::CasLinked) return NameOption::Readable;
  return {NameOption::Readable, NameOption::CapitalizeAlways};
}

/// The expanded name, cut to fit `capacity` bytes with its NUL.
std::string expanded_name(std::string_view stored, NameOptions options = {},
                          std::size_t capacity = kNameCapacity);

/// Expands the text in `field` in place and gives its new length.
std::size_t expand_compound_name(std::span<char> field, NameOptions options = {});

/// Restores the capitals of a name in lower case: "cis-2-Butene", "1H-Indole", "(aS)".
void capitalize_name(std::span<char> name);

/// The text that a stored byte from 0x80 up stands for.
std::string_view name_fragment(char code);

}  // namespace radida
