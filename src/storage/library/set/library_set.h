// The libraries that the host has opened, and the way to their files.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/result.h"
#include "isam/instance.h"
#include "storage/library/records/name_table.h"
#include "storage/library/set/library.h"
#include "storage/library/set/open_files.h"

namespace radida {

inline constexpr std::size_t kMaxLibraries = 127;

/// The sizes of work buffers. A host may raise them, but not lower them.
struct EngineSizes {
  std::size_t record = 5459;       ///< the longest library data record
  std::size_t text = 4600;         ///< a tag area
  std::size_t peak_text = 140000;  ///< the accurate-peak texts of a spectrum
  std::size_t peak_lines = 10000;

  std::size_t edit_text() const { return text + 512; }
};

/// What the host has set. It outlasts the closing of the libraries.
struct Settings {
  EngineSizes sizes;
  /// For our own files. As the host wrote it, so it may lack the last separator or be empty.
  std::string user_folder;
  /// Where a file that a main library lacks is looked for.
  std::string fallback_folder;
  /// The most spectra that a user library may be given; 0: any number.
  std::uint32_t entry_limit = 0;
  /// How long an edit or a build waits for another process's edit of the same library to end.
  std::chrono::milliseconds writer_patience{10'000};
  /// The most memory, in bytes, that MS/MS searches keep of library peaks from one to the next.
  std::size_t fragment_cache_bytes = std::size_t{64} << 20;
  /// Whether MS/MS searches pass over spectra whose score provably cannot reach the hit list's
  /// last place. Only a check that compares with scoring every spectrum turns it off.
  bool bounds_msms_scores = true;
};

struct LibraryFolder {
  std::string folder;  ///< ends in a backslash
  LibraryKind kind = LibraryKind::None;
};

/// Libraries are named by their number. Any number may be asked for: one that is not open has no
/// kind, no features and no files. Pointers to a Library last until the next open() or close().
class LibrarySet {
 public:
  /// `isam` must outlive the set.
  explicit LibrarySet(isam::Instance& isam, NameCorrections corrections = {})
      : isam_(isam), corrections_(std::move(corrections)) {}

  isam::Instance& isam() { return isam_; }
  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }

  /// Replaces the libraries, probes each for its features and leaves no file open. Stops with
  /// LibraryUnusable at the first that lacks its data file or ID index; it stays in the set.
  Status open(std::span<const LibraryFolder> folders);
  void close();

  std::span<const Library> all() const { return libraries_; }
  int size() const { return static_cast<int>(libraries_.size()); }
  const Library* find(int number) const {
    return number >= 0 && number < size() ? &all()[static_cast<std::size_t>(number)] : nullptr;
  }
  LibraryKind kind_of(int number) const;
  Features features_of(int number) const;
  void set_features(int number, Features features, bool present);

  // Each of these three is null when there is no such library.
  const Library* first_of_kind(LibraryKind kind) const;
  const Library* find_by_folder(std::string_view folder) const;
  /// The last library in a ".cmpnd.eval" folder.
  const Library* compound_evaluation_library() const;

  /// Null unless a library of that kind is of an edition whose names are corrected.
  const NameTable* name_corrections(LibraryKind kind) const {
    return corrected_kinds_.has_any(kind) ? &corrections_.table : nullptr;
  }

  /// The libraries that searches work on, in the host's order. The selection outlasts open() and
  /// close(), so it may name libraries that are no longer open.
  std::span<const int> selection() const { return selection_; }
  /// Numbers that are not open are left out.
  void select(std::span<const int> numbers);

  /// An opening for reading, with a cursor of its own. Nothing when the file cannot be opened.
  /// It stays usable whatever happens to the set, but on some systems it keeps the file from being
  /// removed: hold it no longer than the work at hand. Asking again costs no system call.
  std::optional<isam::Index> index(int library, FileKind file);
  /// The same for a data file; null when it cannot be opened.
  DataFile data_file(int library, FileKind file);
  /// The data file that holds the locator's record.
  DataFile data_file(Locator locator);

  /// Makes `record` the locator's record. MalformedRecord when its file cannot be opened.
  Status read_record(Locator locator, Bytes& record, std::size_t max_length = SIZE_MAX);

  /// The folders of the libraries that this process has changed since their files last went to
  /// the disk. They outlast open() and close().
  const std::vector<std::string>& unsynced_folders() const { return unsynced_folders_; }
  void set_unsynced(std::string_view folder, bool unsynced);

  /// Files reopen on demand. Close them before any is created, replaced or removed.
  void close_file(int library, FileKind file) { files_.close(library, file); }
  void close_files() { files_.close_all(); }

 private:
  const OpenFile* open_file(int library, FileKind file);

  isam::Instance& isam_;
  NameCorrections corrections_;
  Flags<LibraryKind> corrected_kinds_;
  Settings settings_;
  std::vector<Library> libraries_;
  std::vector<int> selection_;
  OpenFiles files_;
  std::vector<std::string> unsynced_folders_;
};

/// The ID of a spectrum that was read through its locator.
inline std::uint32_t spectrum_record_id(const SpectrumRecord& record, const LibrarySet& libraries) {
  return spectrum_record_id(record, libraries.kind_of(record.locator.library));
}

}  // namespace radida
