// The SD files that hosts hold open in their slots.
#include "chem/stores/slot_files.h"

#include <utility>

#include "base/text.h"
#include "platform/path.h"

namespace radida::chem {

// Keeps the open files in a list, so that the address given to a slot stays valid while others
// come and go. find() compares addresses without following them, and close() ends the life of the
// one it is given.
SlotFile* SlotFiles::open(std::string_view path) {
  constexpr std::size_t kMaxNameLength = 63;
  std::optional<SdFile> file = SdFile::open(std::string(path));
  if (!file) return nullptr;
  const std::string_view name = platform::file_name_of(path).substr(0, kMaxNameLength);
  files_.push_back({std::move(*file), upper_case(name)});
  return &files_.back();
}

SlotFile* SlotFiles::find(const void* address) {
  for (SlotFile& file : files_) {
    if (&file == address) return &file;
  }
  return nullptr;
}

bool SlotFiles::close(const SlotFile& slot) {
  // Must come before the removal from the list, which destroys `slot`. The file is closed even if
  // its index stays behind.
  const bool removed = slot.index_path.empty() || platform::remove_file(slot.index_path);
  files_.remove_if([&](const SlotFile& file) { return &file == &slot; });
  return removed;
}

}  // namespace radida::chem
