// A presearch whose key requests the host makes itself, one call at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/presearch/candidate_presearch.h"
#include "engine/presearch/requests/key_request.h"

namespace radida::engine {

class HostPresearch {
 public:
  static constexpr std::size_t kMaxRequests = 11;

  /// Entry k is the number of spectra that k requests have found. The arithmetic wraps.
  using Histogram = std::array<std::uint32_t, kMaxRequests + 1>;

  /// With counters for the selected libraries. NoCounters when it cannot have them.
  static Result<HostPresearch> begin(LibrarySet& libraries);

  std::size_t request_count() const { return request_count_; }

  /// Counts the request in the libraries that are selected now and moves the spectra that it finds
  /// up in `histogram`. Gives their number. A request that fails leaves no trace.
  Result<std::uint32_t> add(const KeyRequest& request, IndexCache& cache, Histogram& histogram);

  /// Lists the spectra that at least `min_requests` have found, as many as the walk of the
  /// counters holds. ListFull (more than `locators` hold) and KeyLost come with valid locators;
  /// NotRead means that there are none. `histogram` is of the counters walked; its entry 0
  /// includes the IDs that are not in use.
  PresearchOutcome collect(std::uint32_t min_requests, IndexCache& cache,
                           std::span<Locator> locators, Histogram& histogram) const;

 private:
  explicit HostPresearch(LibrarySet& libraries) : libraries_(&libraries) {}

  /// Of every counter, or of those up to the last candidate when the walk stopped there.
  Histogram histogram(std::optional<Candidate> last) const;

  LibrarySet* libraries_;
  HitCounters counters_;
  std::size_t request_count_ = 0;
};

}  // namespace radida::engine
