// A presearch whose key requests the host makes itself.
#include "engine/presearch/host_presearch.h"

#include <algorithm>
#include <new>

#include "base/scope_exit.h"
#include "engine/presearch/counting/key_scans.h"

namespace radida::engine {
namespace {

/// The walk of the counters stops at this many candidates, whatever room the host has.
constexpr std::size_t kMaxCandidates = 6001;

/// Hosts know the counters as pairs from ID 0 on, less the first of each segment.
std::uint32_t counter_count(std::uint32_t highest_id) {
  // Setting the lowest bit completes the last pair. For a highest ID of 10 in segment 0 this gives
  // 11, the counters of IDs 1 to 11.
  return highest_id == 0 ? 0 : (highest_id | 1U) - id_segment_of(highest_id);
}

}  // namespace

Result<HostPresearch> HostPresearch::begin(LibrarySet& libraries) {
  try {
    HostPresearch presearch(libraries);
    if (presearch.counters_.set_up(libraries)) return presearch;
    return Status::NoCounters;
  } catch (const std::bad_alloc&) {
    return Status::NoCounters;
  }
}

Result<std::uint32_t> HostPresearch::add(const KeyRequest& request, IndexCache& cache,
                                         Histogram& histogram) {
  // The histogram has entries 0 to 11, so a twelfth request would have no place in it.
  if (request_count_ == kMaxRequests) return Status::TooManyKeyRequests;
  const CountTotals before = counters_.totals();
  KeyScanner scanner(*libraries_, {}, cache, counters_);
  // Starts as a failure so that an exception thrown during the scan also makes the guard take the
  // request back. The guard must exist before the scan starts.
  Status status = Status::NoMemory;
  const ScopeExit undo_failure([&] {
    if (status != Status::Ok) counters_.take_back_request();
  });
  status = scanner.run_key_request(request);
  if (status != Status::Ok) return Status::KeyRequestFailed;

  ++request_count_;
  std::uint32_t found = 0;
  for (std::size_t count = 1; count < histogram.size(); ++count) {
    // Total k is the number of counters that are at k or more. A spectrum that goes from 2 to 3
    // raises total 3 alone, so it moves from entry 2 to entry 3.
    const std::uint32_t risen = counters_.totals()[count] - before[count];
    histogram[count - 1] -= risen;
    histogram[count] += risen;
    found += risen;
  }
  return found;
}

HostPresearch::Histogram HostPresearch::histogram(std::optional<Candidate> last) const {
  // After a cut walk, libraries before that of the last candidate count in full, its own up to
  // that ID, and later ones not at all.
  CountTotals totals = last ? counters_.totals_through(*last) : counters_.totals();
  for (const Library& library : libraries_->all()) {
    if (!last || library.number < last->library) {
      totals[0] += counter_count(counters_.highest_id(library.number));
    } else if (library.number == last->library) {
      // The walk passes over the first counter of each segment.
      totals[0] += last->id - id_segment_of(last->id);
    }
  }
  Histogram histogram{};
  for (std::size_t count = 0; count < histogram.size(); ++count) {
    // Differences turn "at least k" into "exactly k": totals of 100, 7, 2, 0 give 93, 5, 2. The
    // totals need one entry more than the histogram.
    histogram[count] = totals[count] - totals[count + 1];
  }
  return histogram;
}

PresearchOutcome HostPresearch::collect(std::uint32_t min_requests, IndexCache& cache,
                                        std::span<Locator> locators, Histogram& histogram) const {
  if (request_count_ == 0) return {Status::NoKeyRequests};
  if (min_requests < 1 || min_requests > request_count_) return {Status::BadThreshold};
  std::vector<Candidate> candidates = counters_.collect(min_requests, kMaxCandidates);
  const bool walk_cut = candidates.size() == kMaxCandidates;
  // Must come before the resize below, which could drop the candidate at which the walk stopped.
  // It is also filled when there are no candidates.
  histogram = this->histogram(walk_cut ? std::optional(candidates.back()) : std::nullopt);
  if (candidates.empty()) return {Status::NotRead};

  const bool overflows = candidates.size() > locators.size();
  if (overflows) candidates.resize(locators.size());
  const std::size_t count = cache.locate(candidates, Records::Data, locators);
  // locate stops at the first candidate it cannot find, so the first `count` locators are valid.
  // This status takes precedence over ListFull.
  if (count < candidates.size()) return {Status::KeyLost, count};
  return {overflows ? Status::ListFull : Status::Ok, count};
}

}  // namespace radida::engine
