// List files: a request text of "F=" and a path stands for the lines of that file.
#pragma once

#include <optional>
#include <string_view>

#include "base/text.h"
#include "platform/file_reader.h"

namespace radida::lookup {

/// Nothing when the text names no file, or one that cannot be opened.
inline std::optional<platform::FileReader> open_list_file(std::string_view text) {
  if (!starts_with_ignoring_case(text, "F=")) return std::nullopt;
  return platform::FileReader::open(text.substr(2));
}

}  // namespace radida::lookup
