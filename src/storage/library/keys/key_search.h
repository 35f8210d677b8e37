// Finding keys in the same index of several libraries.
//
// A search passes over a library that is not open, whose kind has no such index, that lacks the
// index's feature, or whose file cannot be opened. A library without a second CAS index is searched
// in its first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "isam/index.h"
#include "storage/library/set/library_set.h"

namespace radida {

/// The keys from `low` to `high`, both included. A bound that is shorter than the index's keys
/// stands for all keys that begin with it, so the default range is the whole index.
/// Bounds for the ID index are always those of number_key(), whatever the library's ID width.
struct KeyRange {
  isam::Key low{};
  isam::Key high{};

  static KeyRange of(ByteView low, ByteView high) {
    return {isam::Key(low, low.size()), isam::Key(high, high.size())};
  }
  static KeyRange prefix(ByteView key) { return of(key, key); }
};

/// A range of numbers. It may be wider than one number only where the keys are big-endian.
KeyRange number_range(FileKind index, std::uint32_t low, std::uint32_t high);

/// Walks a range of keys through one library after another. It is a snapshot of the list of
/// libraries and has its own cursor, so other searches and reads may run between its steps.
/// The set must outlive it.
class KeySearch {
 public:
  /// Over the selected libraries.
  KeySearch(LibrarySet& libraries, FileKind index, const KeyRange& range);
  KeySearch(LibrarySet& libraries, FileKind index, const KeyRange& range,
            std::span<const int> numbers);

  /// Nothing at the end, and after a failure.
  std::optional<Locator> next();

  /// The whole stored key that next() found last.
  const isam::Key& key() const { return key_; }

  /// Whether the walk ended because an index could not be read.
  bool failed() const { return failed_; }

 private:
  isam::Entry enter_next_library();

  LibrarySet* libraries_;
  FileKind kind_;
  KeyRange range_;
  std::vector<int> waiting_;  ///< the next library last

  // The library that is being walked.
  std::optional<isam::Index> index_;
  Locator place_{};
  isam::Key high_;

  isam::Key key_;
  bool failed_ = false;
};

/// The first entry with that key in the first of the selected libraries that has one.
std::optional<Locator> exact_key_search(LibrarySet& libraries, FileKind index, ByteView key);

/// The same in one library.
std::optional<Locator> exact_key_search(LibrarySet& libraries, FileKind index, ByteView key,
                                        int library);

/// The data record of the spectrum with that ID.
std::optional<Locator> find_spectrum(LibrarySet& libraries, int library, std::uint32_t id);

/// How many keys a search would find in one library. Nothing when it would pass over the library
/// or fail. The whole index is counted without a scan.
std::optional<std::uint32_t> count_keys(LibrarySet& libraries, int library, FileKind index,
                                        const KeyRange& range = {});

/// The sum of count_keys() over the libraries.
std::uint64_t count_keys(LibrarySet& libraries, std::span<const int> numbers, FileKind index,
                         const KeyRange& range = {});

// Both are 0 for a library that is empty or cannot be read.
std::uint32_t lowest_id(LibrarySet& libraries, int library);
std::uint32_t highest_id(LibrarySet& libraries, int library);

/// Every edit of the library changes it. Nothing when the ID index cannot be read.
std::optional<isam::Revision> id_index_revision(LibrarySet& libraries, int library);

/// That of the index that a search of this kind reads in the library. Nothing when the search
/// would pass over the library or the index cannot be read.
std::optional<isam::Revision> index_revision(LibrarySet& libraries, int library, FileKind index);

}  // namespace radida
