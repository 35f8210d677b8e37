// Writing text files.
#pragma once

#include <string>
#include <string_view>

namespace radida::platform {

/// The text with each LF replaced by this system's line end.
std::string with_native_line_ends(std::string_view text);

/// Makes `text` the content of the file, byte for byte.
[[nodiscard]] bool write_file(std::string_view path, std::string_view text);

/// Appends `text`, byte for byte and whole or not at all. A missing file is created.
[[nodiscard]] bool append_to_file(std::string_view path, std::string_view text);

}  // namespace radida::platform
