// The libraries that the host has opened, and the way to their files.
#include "storage/library/set/library_set.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/scope_exit.h"
#include "base/text.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/set/feature_probes.h"

namespace radida {
namespace {

// The backslash is part of the ending because library folders are kept with theirs.
constexpr std::string_view kCompoundEvaluationEnding = ".cmpnd.eval\\";

Result<OpenFile, isam::Error> open_path(isam::Instance& isam, const std::string& path,
                                        FileKind file) {
  // The kind of file decides which alternative of OpenFile is made. index() and data_file() rely
  // on this when they ask for one alternative by type.
  if (is_index(file)) {
    Result<isam::Index, isam::Error> index = isam.open(path);
    if (!index) return index.error();
    return std::move(*index);
  }
  Result<isam::RecordFile, isam::Error> data = isam::RecordFile::open(path);
  if (!data) return data.error();
  return std::make_shared<const isam::RecordFile>(std::move(*data));
}

Result<OpenFile, isam::Error> open_with_fallback(isam::Instance& isam, const Library& library,
                                                 FileKind file, std::string_view fallback_folder) {
  const std::optional<std::string> path = library.path(file);
  // A path that is too long, or a kind without file names, counts as a missing file. This returns
  // before the fallback folder is considered, even for a main library.
  if (!path) return isam::Error::Absent;
  Result<OpenFile, isam::Error> opened = open_path(isam, *path, file);
  // A file that is there is never replaced by one that may belong to other data.
  if (opened.error() != isam::Error::Absent || library.kind != LibraryKind::Main ||
      fallback_folder.empty()) {
    return opened;
  }
  // The host's folder text is taken as it stands: it ends in its own separator.
  return open_path(isam, std::string(fallback_folder).append(file_name(file, library.kind)), file);
}

/// Only its ID index tells whether a user library has 32-bit IDs. The host's word does not count:
/// a request that is used again may still hold the kind that we reported for another library.
LibraryKind settled_kind(LibraryKind given, const isam::Index& ids) {
  if (!is_user_library(given)) return given;
  // The ID in the key does not matter here; a wide key is built only to learn its length.
  const bool wide = ids.key_length() == id_key(0, LibraryKind::WideUser).size();
  return wide ? LibraryKind::WideUser : LibraryKind::User;
}

bool is_corrected_edition(const NameCorrections& corrections, LibraryKind kind, isam::Index& ids) {
  if (is_user_library(kind)) return false;
  // An edition is recognized by the number of entries in its ID index. When that number cannot be
  // read, 0 is looked up instead.
  const std::vector<std::uint32_t>& editions =
      kind == LibraryKind::Main ? corrections.main_editions : corrections.cas_linked_editions;
  return std::ranges::find(editions, ids.size().value_or(0)) != editions.end();
}

}  // namespace

Status LibrarySet::open(std::span<const LibraryFolder> folders) {
  // Open files are kept by library number, and the numbers are about to be given out anew, so the
  // old files must go first.
  close();
  std::vector<Library> listed;
  // Folders beyond the first 127 are dropped without an error. The highest number is thus 126,
  // which fits the signed byte of a locator.
  for (const LibraryFolder& given : folders.first(std::min(folders.size(), kMaxLibraries))) {
    listed.push_back({static_cast<int>(listed.size()), given.kind, given.folder});
  }
  // The whole list is in place before any probing, because index() and data_file() find a library
  // by its number in the set.
  libraries_ = std::move(listed);

  for (Library& library : libraries_) {
    // This runs at the end of each round and on the early return, so the files of only one library
    // are open at a time. `ids` is declared after it and is therefore released before it runs.
    const ScopeExit close_probed_files([this] { close_files(); });
    std::optional<isam::Index> ids = index(library.number, FileKind::IdIndex);
    // After this return, the library and those behind it stay in the set with the kind that the
    // host gave and no features.
    if (!ids || !data_file(library.number, FileKind::SpectrumData)) return Status::LibraryUnusable;
    // The kind is settled first because the edition check and the probes below depend on it. The
    // ID index that is already open stays the right one, as both user kinds share its name.
    library.kind = settled_kind(library.kind, *ids);
    if (is_corrected_edition(corrections_, library.kind, *ids)) corrected_kinds_.set(library.kind);
    library.features = probe_features(*this, library);
  }
  return Status::Ok;
}

void LibrarySet::close() {
  close_files();
  libraries_.clear();
  corrected_kinds_ = {};
}

void LibrarySet::set_unsynced(std::string_view folder, bool unsynced) {
  // Removing the folder before adding it keeps it in the list at most once, however often it is
  // marked. The text must match exactly, unlike in find_by_folder().
  std::erase(unsynced_folders_, folder);
  if (unsynced) unsynced_folders_.emplace_back(folder);
}

LibraryKind LibrarySet::kind_of(int number) const {
  const Library* library = find(number);
  return library == nullptr ? LibraryKind::None : library->kind;
}

Features LibrarySet::features_of(int number) const {
  const Library* library = find(number);
  return library == nullptr ? Features() : library->features;
}

void LibrarySet::set_features(int number, Features features, bool present) {
  if (find(number) == nullptr) return;
  libraries_[static_cast<std::size_t>(number)].features.set(features, present);
}

const Library* LibrarySet::first_of_kind(LibraryKind kind) const {
  const auto found = std::ranges::find(libraries_, kind, &Library::kind);
  return found == libraries_.end() ? nullptr : &*found;
}

const Library* LibrarySet::find_by_folder(std::string_view folder) const {
  const auto found = std::ranges::find_if(libraries_, [&](const Library& library) {
    return equals_ignoring_case(library.folder, folder);
  });
  return found == libraries_.end() ? nullptr : &*found;
}

const Library* LibrarySet::compound_evaluation_library() const {
  const Library* last = nullptr;
  // The loop goes on after a match, so that a later library replaces an earlier one.
  for (const Library& library : libraries_) {
    if (ends_with_ignoring_case(library.folder, kCompoundEvaluationEnding)) last = &library;
  }
  return last;
}

void LibrarySet::select(std::span<const int> numbers) {
  std::vector<int> open;  // `numbers` may be the selection itself
  for (const int number : numbers) {
    if (find(number) != nullptr) open.push_back(number);
  }
  // Order and repeats are kept. With libraries 0 and 1 open, {1, 5, 0, 1} becomes {1, 0, 1}.
  selection_ = std::move(open);
}

std::optional<isam::Index> LibrarySet::index(int library, FileKind file) {
  // get_if gives null for a null pointer as well as for the other alternative, so a failed opening
  // and a data file asked for as an index both end as nothing.
  const auto* index = std::get_if<isam::Index>(open_file(library, file));
  if (index == nullptr) return std::nullopt;
  // The kept index is not handed out itself, so that callers do not move each other's cursor.
  return index->another_reader();
}

DataFile LibrarySet::data_file(int library, FileKind file) {
  const auto* data = std::get_if<DataFile>(open_file(library, file));
  return data == nullptr ? nullptr : *data;
}

DataFile LibrarySet::data_file(Locator locator) {
  // The locator names the file that a search went through, often an index; the record is read from
  // the data file behind it.
  const std::optional<FileKind> file = data_kind_of(locator);
  return file ? data_file(locator.library, *file) : nullptr;
}

Status LibrarySet::read_record(Locator locator, Bytes& record, std::size_t max_length) {
  const DataFile file = data_file(locator);
  return file ? file->read(locator.position, record, max_length) : Status::MalformedRecord;
}

const OpenFile* LibrarySet::open_file(int library, FileKind file) {
  const Library* owner = find(library);
  if (owner == nullptr) return nullptr;
  // Only successful openings are kept. A file that was absent is tried again at the next request,
  // so one created later is found. The pointer belongs to files_, so callers take what they need
  // from it before anything is closed.
  if (const OpenFile* open = files_.find(library, file)) return open;
  const auto try_to_open = [&] {
    return open_with_fallback(isam_, *owner, file, settings_.fallback_folder);
  };
  Result<OpenFile, isam::Error> opened = try_to_open();
  // Only an Io error is worth a second attempt; Absent is accepted at once. `owner` stays valid
  // throughout, since closing files does not touch the list of libraries.
  if (opened.error() == isam::Error::Io) {
    // The process may have run out of descriptors.
    close_files();
    isam_.close_idle_files();
    // There is one retry only. If it fails too, the result is null, whatever the error was.
    opened = try_to_open();
  }
  return opened ? files_.add(library, file, std::move(*opened)) : nullptr;
}

}  // namespace radida
