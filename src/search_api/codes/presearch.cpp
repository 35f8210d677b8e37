// The search codes that choose the candidates of a spectrum search.
#include "search_api/codes/presearch.h"

#include <cstring>
#include <utility>

#include "engine/scoring/used_peaks.h"
#include "search_api/codes/spectrum_search.h"
#include "search_api/host_key_request.h"
#include "search_api/options.h"

namespace radida::api {
namespace {

using Histogram = engine::HostPresearch::Histogram;
// The histogram travels to the host and back as the raw bytes of the work area, so both must have
// the same size for the copies in either direction.
static_assert(sizeof(Histogram) == sizeof(radida_work_area));

void store_histogram(Request& request, const Histogram& histogram) {
  std::memcpy(&request.work, histogram.data(), sizeof histogram);
}

}  // namespace

Status run_presearch(Engine& engine, Request& request) {
  // This text in the request replaces four caches with new ones and then lets the search go on.
  if (contains(request_text(request), "Minimize_Heap")) {
    engine.presearch = engine::PresearchMemory(engine.libraries);
    engine.candidates = engine::CandidateCache(engine.libraries);
    engine.fragments = engine::FragmentCache(engine.libraries);
    engine.walks = engine::WalkCache(engine.libraries);
  }
  normalize_search_letter(request);
  const ProgressChannel progress = progress_channel(engine, request);
  engine::announce_presearch(progress);
  // The one-pass search leaves here, before count is reset and the peaks are checked, so neither
  // step below applies to it.
  if (request.options.one_pass != 0) return run_one_pass_search(engine, request);

  request.count = 0;
  if (!has_valid_peak_count(*request.query)) return Status::BadArgument;
  const SearchOptions options = decode_search_options(request.options);
  const engine::PresearchOutcome outcome = engine::find_candidate_spectra(
      engine.libraries, engine.presearch, *request.query, options, progress, locator_room(request));
  // The count is stored whatever the outcome's status is.
  request.count = static_cast<std::int32_t>(outcome.count);
  // The comparison that follows gets a relative floor as a whole percentage.
  if (options.relative_floor) {
    request.options.min_abundance = engine::whole_abundance(options.min_abundance);
  }
  return outcome.status;
}

Status begin_key_requests(Engine& engine, Request& request) {
  // Dropping the old presearch first means that a failed begin leaves none behind, and
  // add_key_request() then answers NoCounters.
  engine.host_presearch.reset();
  Result<engine::HostPresearch> begun = engine::HostPresearch::begin(engine.libraries);
  if (!begun) return begun.error();
  engine.host_presearch = *std::move(begun);
  store_histogram(request, {});
  return Status::Ok;
}

Status add_key_request(Engine& engine, Request& request) {
  if (!engine.host_presearch) return Status::NoCounters;
  Histogram histogram{};
  // The first request starts from zeros, whatever the work area holds. Later ones continue from
  // the host's copy, so the host must hand back the work area as the last call left it.
  if (engine.host_presearch->request_count() != 0) {
    std::memcpy(histogram.data(), &request.work, sizeof histogram);
  }
  const Result<std::uint32_t> found = engine.host_presearch->add(
      decode_key_request(request.key_request), engine.presearch.cache, histogram);
  // The histogram goes back even when the request could not be added, but hit_sum changes only on
  // success.
  store_histogram(request, histogram);
  if (found) request.hit_sum = *found;
  return found.error();
}

Status collect_key_requests(Engine& engine, Request& request) {
  if (!engine.host_presearch) return Status::NoKeyRequests;
  Histogram histogram{};
  const auto [status, count] = engine.host_presearch->collect(
      request.key_request.min_requests, engine.presearch.cache, locator_room(request), histogram);
  // These two answers leave both the work area and count as they were. NotRead still returns the
  // histogram but keeps the old count.
  if (status == Status::NoKeyRequests || status == Status::BadThreshold) return status;
  store_histogram(request, histogram);
  if (status != Status::NotRead) request.count = static_cast<std::int32_t>(count);
  return status;
}

Status end_key_requests(Engine& engine, Request& /*request*/) {
  engine.host_presearch.reset();
  return Status::Ok;
}

}  // namespace radida::api
