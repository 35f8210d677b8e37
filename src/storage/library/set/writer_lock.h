// One writer at a time for each library, among all the processes that open it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/file_lock.h"
#include "storage/library/set/library_set.h"

namespace radida {

/// Held by an edit or an index build for its whole length, on the library's data file. Readers
/// never wait for it. Nothing when another process's edit outlasts the settings' patience; a lock
/// that holds none when the data file is missing, so that the edit meets that itself.
std::optional<platform::FileLock> lock_for_writing(const LibrarySet& libraries,
                                                   const Library& library);

/// The same for a library of the set by its number. One that is not open needs no lock.
std::optional<platform::FileLock> lock_for_writing(const LibrarySet& libraries, int number);

/// The same for the user library in a folder, which need not be open.
std::optional<platform::FileLock> lock_user_folder_for_writing(const LibrarySet& libraries,
                                                               std::string_view folder);

}  // namespace radida
