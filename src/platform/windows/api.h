// The Windows API, and the form in which it takes names.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace radida::platform::os {

/// Hosts write paths in the ANSI code page.
inline std::wstring wide(std::string_view text) {
  const int length = static_cast<int>(text.size());
  std::wstring converted(text.size(), L'\0');
  converted.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), length, converted.data(), length));
  return converted;
}

/// The path that `query(buffer, size)` writes, or nothing when it fails.
template <typename Query>
std::optional<std::wstring> queried_path(Query query) {
  constexpr DWORD kLongestPath = 32767;
  std::wstring path;
  for (DWORD size = MAX_PATH; path.size() <= kLongestPath; size *= 2) {
    path.resize(size);
    const DWORD length = query(path.data(), size);
    if (length == 0) break;
    if (length < size) return path.substr(0, length);
  }
  return std::nullopt;
}

}  // namespace radida::platform::os
