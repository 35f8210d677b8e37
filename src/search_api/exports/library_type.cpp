// The exports that tell what kind of library a folder holds.
#include "storage/library/set/library_type.h"

#include <radida/radida.h>

#include <new>
#include <optional>
#include <string>

#include "base/text.h"
#include "platform/path.h"

namespace radida::api {
namespace {

constexpr std::int32_t kNoLibrary = -1;

std::int32_t library_type(char* buffer, std::int32_t size) {
  std::optional<std::string> folder(text_or_empty(buffer));
  if (folder->empty()) return kNoLibrary;

  const std::string alias = platform::join_path(*folder, kAliasFileName);
  if (platform::file_exists(alias)) {
    folder = read_alias(alias);
    if (!folder) return kNoLibrary;
    if (const std::span<char> room = buffer_of(buffer, size); !room.empty()) {
      if (folder->size() >= room.size()) return kNoLibrary;
      copy_bounded(room.first(folder->size() + 1), *folder);
    }
  }
  const LibraryKind kind = classify_library_folder(*folder);
  return kind == LibraryKind::None ? kNoLibrary : static_cast<std::int32_t>(kind);
}

}  // namespace
}  // namespace radida::api

// This touches no state of the engine's, so a progress callback may call it too.
int32_t GetLibraryType(char* folder, int32_t size) {
  try {
    return radida::api::library_type(folder, size);
  } catch (const std::bad_alloc&) {
    return RADIDA_E_NO_MEMORY;
  }
}

int32_t GETLIBRARYTYPE(char* folder, int32_t size) { return GetLibraryType(folder, size); }
