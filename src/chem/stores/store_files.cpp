// The files of the SD stores: where they are, and removing them.
#include "chem/stores/store_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/path.h"

namespace radida::chem {
namespace {

// Maps each store and file role to a path and removes files by the same mapping. Library paths
// come from the library itself, and those of the user and temporary stores are fixed names in the
// user folder. A missing path means that there is no such file, which deletion counts as success.
FileKind library_file_kind(StoreFile file) {
  if (file == StoreFile::Entries) return FileKind::UserStructureData;
  return file == StoreFile::Offsets ? FileKind::UserStructurePointerData
                                    : FileKind::UserStructureCrcIndex;
}

}  // namespace

std::optional<std::string> user_folder_path(const LibrarySet& libraries, std::string_view name) {
  std::string path = platform::join_path(libraries.settings().user_folder, name);
  if (path.size() > kMaxPathLength) return std::nullopt;
  return path;
}

std::optional<std::string> structure_file_path(const LibrarySet& libraries, Store store,
                                               StoreFile file) {
  if (store.kind == StoreKind::Library) {
    const Library* library = libraries.find(store.library);
    return library == nullptr ? std::nullopt : library->path(library_file_kind(file));
  }
  // Past this point only the entries and their offsets are left to tell apart.
  if (file == StoreFile::NameIndex) return std::nullopt;
  const bool entries = file == StoreFile::Entries;
  if (store.kind == StoreKind::User) {
    return user_folder_path(libraries, entries ? "ustruc32.dbt" : "ustruc32.idt");
  }
  if (store.kind == StoreKind::Temporary) {
    return user_folder_path(libraries, entries ? "ustruc32.$$$" : "ustruc32.in$");
  }
  return std::nullopt;
}

// Tries ustrin32.000 to ustrin32.999 and gives the first that does not exist. The name is not
// reserved: until its file is created, another call gives it again.
std::optional<std::string> free_slot_index_path(const LibrarySet& libraries) {
  constexpr int kNames = 1000;
  for (int number = 0; number < kNames; ++number) {
    auto path = user_folder_path(libraries, fmt::format("ustrin32.{:03}", number));
    // A path that is too long ends the search at once, as the other names are equally long.
    if (!path || !platform::file_exists(*path)) return path;
  }
  return std::nullopt;
}

bool delete_structure_file(LibrarySet& libraries, Store store, StoreFile file) {
  const std::optional<std::string> path = structure_file_path(libraries, store, file);
  if (!path) return true;
  if (file == StoreFile::NameIndex) return libraries.isam().remove(*path);
  // A failed removal still counts as success if the file was not there to begin with.
  return platform::remove_file(*path) || !platform::file_exists(*path);
}

int delete_library_structure_files(LibrarySet& libraries, int library) {
  constexpr std::array kFiles = {StoreFile::Entries, StoreFile::Offsets, StoreFile::NameIndex};
  // Goes through all three files even after a failure. If just the offsets cannot be removed, the
  // result is 1.
  return static_cast<int>(std::ranges::count_if(kFiles, [&](StoreFile file) {
    return !delete_structure_file(libraries, {StoreKind::Library, library}, file);
  }));
}

}  // namespace radida::chem
