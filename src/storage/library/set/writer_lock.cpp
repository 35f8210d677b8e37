// One writer at a time for each library, among all the processes that open it.
#include "storage/library/set/writer_lock.h"

namespace radida {

// Each function here takes a lock on the path of a library's spectrum data file and passes on the
// patience from the settings. They differ only in how they find that path.
std::optional<platform::FileLock> lock_for_writing(const LibrarySet& libraries,
                                                   const Library& library) {
  return platform::FileLock::take(library.path(FileKind::SpectrumData).value_or(""),
                                  libraries.settings().writer_patience);
}

std::optional<platform::FileLock> lock_for_writing(const LibrarySet& libraries, int number) {
  const Library* library = libraries.find(number);
  if (library != nullptr) return lock_for_writing(libraries, *library);
  // An unknown number takes the empty path, as does a library without a data file path, so the
  // caller can tell "nothing to lock" from an empty result, which means that the wait ran out.
  return platform::FileLock::take("", libraries.settings().writer_patience);
}

std::optional<platform::FileLock> lock_user_folder_for_writing(const LibrarySet& libraries,
                                                               std::string_view folder) {
  return platform::FileLock::take(user_file_path(folder, FileKind::SpectrumData),
                                  libraries.settings().writer_patience);
}

}  // namespace radida
