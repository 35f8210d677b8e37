// The candidates that one-pass searches found by walking an index, kept for the next searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "storage/library/keys/key_search.h"

namespace radida::engine {

/// The state of the files that a walk of one index in one library reads: the library's ID index,
/// which every edit changes, and the walked index itself.
struct WalkRevisions {
  isam::Revision ids;
  isam::Revision walked;

  bool operator==(const WalkRevisions&) const = default;
};

/// What a walk of one range of an index in one library found, when it ended without a failure.
struct KeptWalk {
  /// The index's entries in the order of their keys, by position.
  std::shared_ptr<const std::vector<std::uint32_t>> positions;
  Locator place;  ///< the file kind and library of each

  /// As count_keys() gave it for the range, which a search reports before it walks.
  std::uint32_t count;
};

/// A cursor step in SQLite for each key costs more than comparing a spectrum that the caches hold,
/// so a search that walks the same range again takes its candidates from here. A walk is given back
/// only while both revisions are the ones that it saw, so edits of any process show at once.
/// Holds the walks used last, and no more than kMaxPositions positions in all: 4 bytes a spectrum.
class WalkCache {
 public:
  /// Four libraries of 240,000 spectra, in 4 MB.
  static constexpr std::size_t kMaxPositions = std::size_t{1} << 20;
  /// Searches within a precursor window walk a range of their own, which is seldom walked again.
  static constexpr std::size_t kMaxWalks = 16;

  /// `libraries` must outlive the cache.
  explicit WalkCache(LibrarySet& libraries) : libraries_(&libraries) {}

  /// Nothing when either file cannot be read, or the search would pass over the library.
  std::optional<WalkRevisions> revisions(int library, FileKind index);

  /// Nothing unless it holds that walk and the files are as the walk saw them.
  std::optional<KeptWalk> recall(int library, FileKind index, const KeyRange& range);

  /// For a walk that recall() missed, which found `walk` in files whose revisions were `seen` when
  /// it was counted and still are. A walk that does not fit is not kept.
  void remember(int library, FileKind index, const KeyRange& range, const WalkRevisions& seen,
                KeptWalk walk);

 private:
  struct Entry {
    int library;
    FileKind index;
    KeyRange range;
    WalkRevisions seen;
    KeptWalk walk;
    std::uint64_t last_used;
  };

  Entry* find(int library, FileKind index, const KeyRange& range);
  void drop(std::vector<Entry>::iterator entry);

  LibrarySet* libraries_;
  std::vector<Entry> entries_;
  std::size_t held_positions_ = 0;
  std::uint64_t uses_ = 0;
};

}  // namespace radida::engine
