// Creating and removing the files of a user library as a whole.
#include "maintenance/files/file_set.h"

#include <algorithm>
#include <span>
#include <string>
#include <tuple>

#include "isam/record_file.h"
#include "maintenance/files/userid_log.h"
#include "platform/path.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/set/library.h"

namespace radida::maintenance {
namespace {

using enum FileKind;

/// What every new library has. The data file comes last, for it marks the library as present.
constexpr FileKind kLibraryFiles[] = {
    IdIndex,      WeightIndex,   NameIndex,    FormulaIndex, CasIndex,     ExactMassIndex,
    RiIndex,      InchikeyIndex, PeakIndex,    PeakData,     MaxMassIndex, MaxMassData,
    LossIndex,    LossData,      PeakAm0Index, PeakAm0Data,  PeakAm2Index, PeakAm2Data,
    LossAm0Index, LossAm0Data,   PeakPm0Index, PeakPm0Data,  SpectrumData,
};
// Kept apart from kLibraryFiles because holds_user_library() does not count them when it asks
// whether a library is complete.
constexpr FileKind kNameSortFiles[] = {NameSortData, AlphabeticNameIndex, AlphanumericNameIndex};

// These exist only while they hold something.
constexpr FileKind kAccurateMzFiles[] = {PeakTextData, PeakTextIndex, PrecursorIndex};
constexpr FileKind kOtherSideFiles[] = {RiTextData,          RiTextIndex,     EvaluationData,
                                        EvaluationIndex,     CompoundIdIndex, CompoundHashIndex,
                                        CatalogueNumberIndex};

/// Only a build makes these. Left from an earlier library, they would list its spectra and bar
/// edits.
constexpr FileKind kBuiltFiles[] = {PeakEm1Index, PeakEm1Data, LossEm1Index, LossEm1Data};

// Files are created in the order of the list, and the first failure ends it. That is what makes
// the place of the data file in kLibraryFiles count.
bool create_files(isam::Instance& isam, std::string_view folder, std::span<const FileKind> files) {
  return std::ranges::all_of(files, [&](FileKind file) {
    return create_user_file(isam, user_file_path(folder, file), file, LibraryKind::User) ==
           isam::Error::None;
  });
}

bool remove_files(isam::Instance& isam, std::string_view folder, std::span<const FileKind> files) {
  return std::ranges::all_of(files,
                             [&](FileKind file) { return remove_user_file(isam, folder, file); });
}

bool has_file(std::string_view folder, FileKind file) {
  return platform::file_exists(user_file_path(folder, file));
}

}  // namespace

// The steps run in this order and stop at the first failure. Leftovers go first, so that nothing
// of an earlier library is taken for the new one's. In a folder that had no library, a failure
// before the last file leaves no data file, and user_library_exists() still says no.
Status create_empty_user_library(isam::Instance& isam, std::string_view folder) {
  const bool created =
      !folder.empty() && folder.size() <= kMaxUserFolderLength &&
      remove_files(isam, folder, kBuiltFiles) && remove_files(isam, folder, kAccurateMzFiles) &&
      remove_files(isam, folder, kOtherSideFiles) && start_userid_log(folder) &&
      create_files(isam, folder, kNameSortFiles) && create_files(isam, folder, kLibraryFiles);
  return created ? Status::Ok : Status::FilesNotCreated;
}

// The data file is the last of the last group to go. A deletion that stops before it leaves the
// library recognisable, so that another call still gets past the first check.
Status delete_user_library_files(isam::Instance& isam, std::string_view folder) {
  if (!user_library_exists(folder)) return Status::DataFileMissing;
  // Copies that an unfinished name sort may have left. Whether they could be removed does not
  // affect the answer.
  for (const FileKind file : kNameSortFiles) {
    std::ignore = isam.remove(rebuilt_file_path(folder, file));
  }
  remove_userid_log(folder);
  const bool removed = remove_files(isam, folder, kNameSortFiles) &&
                       remove_files(isam, folder, kAccurateMzFiles) &&
                       remove_files(isam, folder, kLibraryFiles);
  return removed ? Status::Ok : Status::FilesNotRemoved;
}

bool delete_user_structure_files(isam::Instance& isam, std::string_view folder) {
  // Never joins a set; it only serves to work out the paths of the structure files.
  const Library library{.kind = LibraryKind::User, .folder = std::string(folder)};
  bool removed = true;
  for (const FileKind file : {UserStructureData, UserStructureCrcIndex, UserStructurePointerData}) {
    // The removal stands to the left of `&&`, so that it is tried for each file even after one has
    // failed. A kind without a path is passed over.
    if (const auto path = library.path(file)) removed = isam.remove(*path) && removed;
  }
  return removed;
}

// Goes through the file kinds by number and syncs those that exist. `&=` does not cut short, so
// one failure does not keep the remaining files from being synced.
bool sync_user_library(isam::Instance& isam, std::string_view folder) {
  bool synced = true;
  for (std::size_t kind = 0; kind < kFileKindCount; ++kind) {
    const std::string path = user_file_path(folder, static_cast<FileKind>(kind));
    if (platform::file_exists(path)) synced &= isam.sync(path);
  }
  // `synced` stands last, so that a failed file does not keep the log and the folder from being
  // synced.
  return sync_userid_log(folder) && platform::sync_folder(folder) && synced;
}

void sync_library(LibrarySet& libraries, std::string_view folder) {
  // A failure is remembered in the set, where sync_changed_libraries() finds the folder and tries
  // again.
  libraries.set_unsynced(folder, !sync_user_library(libraries.isam(), folder));
}

void sync_changed_libraries(LibrarySet& libraries) {
  // Loops over a copy, since sync_library() changes the set's own list on the way.
  for (const std::string& folder : std::vector(libraries.unsynced_folders())) {
    sync_library(libraries, folder);
  }
}

bool user_library_exists(std::string_view folder) { return has_file(folder, SpectrumData); }

// A complete set of files counts as a library even with no spectra in it. An incomplete one counts
// only if its ID index holds entries or may hold them; with no ID index at all, the answer is no.
bool holds_user_library(isam::Instance& isam, std::string_view folder) {
  if (std::ranges::all_of(kLibraryFiles, [&](FileKind file) { return has_file(folder, file); })) {
    return true;
  }
  auto ids = isam.open(user_file_path(folder, IdIndex));
  // A size that cannot be read counts as 1, so that in doubt the folder is taken to hold spectra.
  if (ids) return ids->size().value_or(1) != 0;
  // Behind an index that cannot be read there may be any number of spectra.
  return ids.error() != isam::Error::Absent && user_library_exists(folder);
}

// Many indexes can point into SpectrumData, so it belongs to none of them. The answer is empty for
// those and for an index without a data file.
std::optional<FileKind> own_data_file(FileKind index) {
  const std::optional<FileKind> data = data_kind_of(index);
  return data == SpectrumData ? std::nullopt : data;
}

isam::Error create_user_file(isam::Instance& isam, std::string_view path, FileKind file,
                             LibraryKind library) {
  // A kind with an index format becomes an index, any other a record file. The format may depend
  // on the kind of library.
  if (const auto format = index_format(file, library)) return isam.create(path, *format).error();
  // Hosts hold on to the positions of spectra and names, but not to those of anything else.
  const bool located = file == SpectrumData || file == NameSortData;
  return isam::RecordFile::create(path, located ? isam::Space::Abandoned : isam::Space::Reused)
      .error();
}

bool remove_user_file(isam::Instance& isam, std::string_view folder, FileKind file) {
  return isam.remove(user_file_path(folder, file));
}

std::string rebuilt_file_path(std::string_view folder, FileKind file) {
  std::string path = user_file_path(folder, file);
  // Only the last character changes, so a name ending in "abc" becomes one ending in "ab$" in the
  // same folder. Files rebuilt side by side must therefore differ before their last character.
  path.back() = '$';
  return path;
}

}  // namespace radida::maintenance
