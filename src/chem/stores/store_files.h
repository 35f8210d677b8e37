// The files of the SD stores: where they are, and removing them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chem/stores/structure_ref.h"
#include "storage/library/set/library_set.h"

namespace radida::chem {

enum class StoreFile : std::uint8_t {
  Entries,    ///< the SD text
  Offsets,    ///< the entry numbers in file order
  NameIndex,  ///< the entries by the CRC of their names; only libraries have one
};

/// Nothing when the path would be too long.
std::optional<std::string> user_folder_path(const LibrarySet& libraries, std::string_view name);

/// Nothing when the store has no such file of ours, or the path would be too long.
std::optional<std::string> structure_file_path(const LibrarySet& libraries, Store store,
                                               StoreFile file);

/// A name for the offset index of a host's file. Nothing when all are taken.
std::optional<std::string> free_slot_index_path(const LibrarySet& libraries);

/// True when the file is not there afterwards.
bool delete_structure_file(LibrarySet& libraries, Store store, StoreFile file);

/// Gives the number of files that are still there.
int delete_library_structure_files(LibrarySet& libraries, int library);

}  // namespace radida::chem
