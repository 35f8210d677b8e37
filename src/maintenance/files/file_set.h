// Creating and removing the files of a user library as a whole. See docs/formats/user-library.md.
//
// Folders end in a separator. None of a folder's files may be open.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "isam/instance.h"
#include "storage/library/set/file_kind.h"
#include "storage/library/set/library_set.h"

namespace radida::maintenance {

/// Leaves room for the longest file name.
inline constexpr std::size_t kMaxUserFolderLength = 247;

/// Makes an empty library with 16-bit IDs in a folder that exists, in place of any that is there.
Status create_empty_user_library(isam::Instance& isam, std::string_view folder);

/// The retention-index data, evaluation texts, compound indexes and structures stay.
Status delete_user_library_files(isam::Instance& isam, std::string_view folder);

/// False when one of them is still there.
bool delete_user_structure_files(isam::Instance& isam, std::string_view folder);

/// Puts every file of the library on the disk, where it survives a loss of power, and then their
/// names. Files may be open. False when a file that is there could not be synced.
bool sync_user_library(isam::Instance& isam, std::string_view folder);

/// The same for one library of the set, which then counts as synced.
void sync_library(LibrarySet& libraries, std::string_view folder);

/// Syncs the libraries that the set has changed since they were last synced.
void sync_changed_libraries(LibrarySet& libraries);

/// Whether the folder has a library's data file.
bool user_library_exists(std::string_view folder);

/// Whether creating a library there would replace one that is complete or may hold spectra.
bool holds_user_library(isam::Instance& isam, std::string_view folder);

/// The file that an index leads into, unless that is the one of the spectra.
std::optional<FileKind> own_data_file(FileKind index);

/// Replaces one file, of either sort, by an empty one.
isam::Error create_user_file(isam::Instance& isam, std::string_view path, FileKind file,
                             LibraryKind library);

/// True when the file is gone afterwards, even if it never existed.
bool remove_user_file(isam::Instance& isam, std::string_view folder, FileKind file);

/// The name under which a file is rebuilt before it takes the old one's place: "namesort.db$".
std::string rebuilt_file_path(std::string_view folder, FileKind file);

}  // namespace radida::maintenance
