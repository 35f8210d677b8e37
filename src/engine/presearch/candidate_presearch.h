// The candidate presearch: choosing the library spectra that are worth comparing with the query.
#pragma once

#include <cstddef>
#include <span>

#include "base/progress.h"
#include "engine/presearch/counting/index_cache.h"
#include "storage/spectrum/search_options.h"

namespace radida::engine {

/// What presearches keep between them, only so as to be fast. It may be dropped at any time.
struct PresearchMemory {
  /// `libraries` must outlive it.
  explicit PresearchMemory(LibrarySet& libraries) : cache(libraries) {}

  IndexCache cache;
  HitCounters counters;
};

struct PresearchOutcome {
  Status status = Status::Ok;
  std::size_t count = 0;  ///< of the locators that were written
};

/// Tells the host that a search begins, whatever its share of the progress bar.
void announce_presearch(const ProgressChannel& progress);

/// Fills `locators` with spectra of the selected libraries, by library and ID. The query's peak
/// count must be valid.
///
/// NoCandidates also after a cancel. ListFull comes with a valid list, and KeyLost with the
/// locators before the lost one; PresearchNoMemory and KeyScanFailed come with none.
PresearchOutcome find_candidate_spectra(LibrarySet& libraries, PresearchMemory& memory,
                                        const SpectrumRecord& query, const SearchOptions& options,
                                        const ProgressChannel& progress,
                                        std::span<Locator> locators);

}  // namespace radida::engine
