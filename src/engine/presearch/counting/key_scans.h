// Key scans: running a key request through the peak indexes and into the hit counters.
#pragma once

#include <span>

#include "engine/presearch/counting/hit_counters.h"
#include "engine/presearch/counting/index_cache.h"
#include "engine/presearch/requests/key_request.h"

namespace radida::engine {

/// All that it is given must outlive it.
class KeyScanner {
 public:
  /// Scans those of the selected libraries that have all of `needs`, and counters.
  KeyScanner(LibrarySet& libraries, Features needs, IndexCache& cache, HitCounters& counters);

  std::span<const Library* const> libraries() const { return scanned_; }

  /// KeyScanFailed when an index or an ID list cannot be read, or a lookup meets too many lists;
  /// what was found until then stays counted. A library without the index or its data has no hits.
  Status run_key_request(const KeyRequest& request);

 private:
  Status scan(const NominalLookup& lookup, const Library& library);
  Status scan(const SplitLookup& lookup, const Library& library);
  Status scan(const AccurateLookup& lookup, const Library& library);
  Status scan(const PpmLossLookup& lookup, const Library& library);

  std::span<std::uint16_t> ids_within(Window<std::uint16_t> precursors, const NominalList& list,
                                      const NominalList::Chunk& chunk);
  void count_split_list(const SplitLookup& lookup, const Library& library, const SplitKey& key);
  template <typename Filter>
  Status scan_accurate(const Filter& filter, FileKind index, const Library& library);

  /// Counts a list against the limit of one lookup.
  bool may_take_list();
  /// Into record_, which is empty when there is no data file.
  bool read_list(Locator list);

  LibrarySet& libraries_;
  IndexCache& cache_;
  HitCounters& counters_;
  std::vector<const Library*> scanned_;

  std::size_t lists_taken_ = 0;
  Bytes record_;
  std::vector<SplitEntry> split_entries_;
  std::vector<std::uint16_t> kept_;
};

}  // namespace radida::engine
