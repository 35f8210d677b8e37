// The way of a peak index's entries from the walk over the spectra to their ID lists.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "maintenance/builds/index_build.h"
#include "maintenance/builds/posting_store.h"

namespace radida::maintenance {

/// What the log calls the entries.
struct EntryNoun {
  std::string_view one;
  std::string_view many;
};
inline constexpr EntryNoun kPeaks = {"peak", "peaks"};
inline constexpr EntryNoun kLosses = {"loss", "losses"};

/// Gets the postings of one list, sorted and never empty.
using ListWriter = std::function<Status(std::span<const Posting>)>;

/// Logs its own failures. The build must outlive it.
class ListCollector {
 public:
  ListCollector(IndexBuild& build, NewIndex& index, EntryNoun noun);

  bool is_open() const { return store_.is_open(); }

  /// Takes all that one spectrum contributes.
  Status add(std::span<const Posting> postings);

  /// Ends the collecting, and gives the number of entries for IndexBuild::begin_writing().
  Result<std::uint64_t> close();

  /// Hands over the lists in ascending order. A list counts as much work read back as written.
  Status write_lists(const ListWriter& write);

  /// `details` go at the end of the line.
  void log_summary(Status status, std::string_view details = "");

 private:
  Status not_stored();

  IndexBuild& build_;
  BuildLog& log_;
  EntryNoun noun_;
  PostingStore store_;
  std::uint32_t spectra_ = 0;
  std::uint64_t entries_to_write_ = 0;
};

}  // namespace radida::maintenance
