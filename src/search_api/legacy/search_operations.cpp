// Legacy operations that search a spectrum, and the estimates made from its hits.
#include <radida/codes.h>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "base/numbers.h"
#include "search_api/legacy/hit_list.h"
#include "search_api/legacy/key_request.h"
#include "search_api/legacy/operations.h"
#include "search_api/legacy/search_blocks.h"
#include "search_api/legacy/spectrum_blocks.h"

namespace radida::api::legacy {
namespace {

/// In these searches every peak constraint must hold.
void set_strict_constraints(Call& call) {
  oldsearch_convert_constraints(call);
  // The pointer is looked at only after the conversion. A null one means that there is nothing to
  // tighten.
  if (call.request.constraints != nullptr) call.request.constraints->allowed_misses = 0;
}

/// What the comparison and the one-pass search share, from the constraints to the hit list.
Status score_and_rank(Call& call) {
  set_strict_constraints(call);
  if (call.request.constraints != nullptr) {
    // The name is put into capitals in place, for these two searches only. filter_hits leaves it
    // as the conversion made it.
    for (char& c : call.request.constraints->name) c = to_upper(c);
  }
  // The query must already be attached, so both callers run oldsearch_set_spectrum_search first.
  copy_retention_indexes_in(call, *call.request.query);
  copy_ri_options_in(call);
  // A failure here ends the operation before the search, and no hits are copied out.
  if (const Status status = oldsearch_set_hit_columns(call); status != Status::Ok) return status;
  const Status status = run_with_text(call);
  // The hits go out whatever the status of the run, unlike in filter_hits.
  oldsearch_copy_hits_out(call);
  return status;
}

}  // namespace

Status presearch(Call& call) {
  radida_hit_list& hits = *call.io.hit_list;
  call.attach_locators();
  call.request.capacity = std::min({hits.capacity, kMaxLocators});
  oldsearch_set_spectrum_search(call);
  // The presearch reports the first half of the progress and compare the second, so that a host
  // which runs one after the other sees a single advance from 0 to 100.
  call.set_progress_span(0, 50);
  const Status status = run_with_text(call);
  hits.count = copy_locators_out(call);
  // If the request counts more hits than were copied, this answer takes the place of the run's own
  // status. With 120 counted and 100 copied, the host keeps the 100 and learns that its list was
  // too small.
  return std::cmp_greater(+call.request.count, +hits.count) ? Status::HitListTooSmall : status;
}

Status compare(Call& call) {
  oldsearch_copy_hitlist_in(call);
  copy_candidates_in(call);
  oldsearch_set_spectrum_search(call);
  // Any value other than 0 is enough here, be it a level or the order bit. The one-pass search is
  // stricter: it wants a level, no RADIDA_CANDIDATE_ORDER and annotation not switched off.
  if (call.at_least(Level::V240) && call.io.options->annotation != 0) {
    call.request.result_block = call.io.result_block;
  }
  call.set_progress_span(50, 100);
  return score_and_rank(call);
}

Status search_in_one_pass(Call& call) {
  Request& request = call.request;
  oldsearch_copy_hitlist_in(call);
  oldsearch_set_spectrum_search(call);
  // Unlike the presearch, this takes the full kMaxLocators whatever the capacity of the host's
  // list.
  request.capacity = kMaxLocators;
  request.options.one_pass = 1;
  // Only an MS/MS search has an annotation level.
  if (request.options.annotation_level != 0 && !has_option(request, RADIDA_CANDIDATE_ORDER) &&
      (request.options.msms_flags & RADIDA_ANNOTATION_OFF) == 0) {
    request.result_block = call.io.result_block;
  }
  call.set_progress_span(0, 100);
  return score_and_rank(call);
}

// Applies the constraints to candidates that the host already has, without a query spectrum. If
// the run fails, no hits are copied out.
Status filter_hits(Call& call) {
  set_strict_constraints(call);
  oldsearch_copy_hitlist_in(call);
  copy_candidates_in(call);
  call.set_progress_span(-1, -1);
  const Status status = call.run();
  if (status == Status::Ok) oldsearch_copy_hits_out(call);
  return status;
}

Status add_key_request(Call& call) {
  radida_range_block& range = *call.io.range;
  Request& request = call.request;
  request.key_request = oldsearch_set_range_search(range, call.state.level);
  // The host's block carries the histogram from one request to the next: it goes in before the run
  // and comes back after it, whatever the status. Both copies use the size of the block's array,
  // so the request's array must be at least as large.
  std::memcpy(request.work.histogram, range.histogram, sizeof range.histogram);
  const Status status = call.run();
  range.hit_sum = request.hit_sum;
  std::memcpy(range.histogram, request.work.histogram, sizeof range.histogram);
  return status;
}

Status collect_key_requests(Call& call) {
  call.attach_locators();
  call.request.capacity = call.request.max_hits = kMaxLocators;
  call.request.key_request.min_requests = call.io.range->min_requests;
  const Status status = call.run();
  call.io.hit_list->count = copy_locators_out(call);
  // The key requests are ended even if collecting failed. This comes after the locators have been
  // copied out, and its own status is dropped so that the host sees that of the collecting run.
  std::ignore = call.run(RADIDA_END_KEY_REQUESTS);
  return status;
}

Status analyse_cl_br(Call& call) {
  copy_measurement_in(call, call.attach_query());
  call.request.result_block = call.io.result_block;
  // A positive answer is a reliability, which the result block holds too.
  return std::min(call.run(), Status::Ok);
}

Status estimate_weight(Call& call) {
  oldsearch_copy_hitlist_in(call);
  copy_candidates_in(call);
  copy_peaks_in(*call.io.query, call.attach_query());
  call.request.result_block = call.io.result_block;
  return call.run();
}

Status estimate_substructures(Call& call) {
  const radida_hit_list& hits = *call.io.hit_list;
  call.request.count = saturate<std::int32_t>(hits.count);
  call.request.scores = hits.scores;
  call.request.numbers = hits.numbers;
  // The block is written to after the run, so this operation cannot do without one.
  call.request.result_block = call.io.result_block;
  if (const Status status = call.run(); status != Status::Ok) return status;

  // Old hosts have two digits for an estimate.
  auto& block = *static_cast<radida_result_block*>(call.io.result_block);
  // The loop stops at RADIDA_SUBSTRUCTURE_COUNT even if the block states a larger count.
  const auto count = std::min<std::uint32_t>({block.substructure_count, RADIDA_SUBSTRUCTURE_COUNT});
  for (std::uint32_t i = 0; i < count; ++i) {
    // An estimate of 150 becomes 99 and one of -120 becomes -99.
    block.substructures[i] = std::clamp(+block.substructures[i], -99, 99);
  }
  return Status::Ok;
}

}  // namespace radida::api::legacy
