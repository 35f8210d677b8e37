// Telling what kind of library a folder holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/spectrum/record.h"

namespace radida {

/// A folder that holds this file stands for the folder that its first line names.
inline constexpr std::string_view kAliasFileName = "alias.msd";

/// That line without the white space at its end. Nothing when it cannot be read or is empty.
std::optional<std::string> read_alias(std::string_view alias_path);

/// Main, User or CasLinked, whichever first has all its files in the folder; else None.
LibraryKind classify_library_folder(std::string_view folder);

}  // namespace radida
