// The host's hit list and constraints, into the request and back.
#include "search_api/legacy/hit_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/numbers.h"

namespace radida::api::legacy {
namespace {

// Lowers scores in place in the host's array: 1000 becomes 999, while 998 or a negative score
// stays as it is.
void cap_scores(std::int32_t* scores, std::uint32_t count) {
  constexpr std::int32_t kHighestScore = 999;
  for (std::int32_t& score : buffer_of(scores, count)) score = std::min(score, kHighestScore);
}

/// How much of a constraint block hosts of that level have.
std::size_t constraints_size(Level level) {
  // Levels are tested from the newest down, and each size ends at the first field that hosts of
  // that level lack. Copying more would read past the end of an older host's block.
  if (level >= Level::V214) return offsetof(radida_constraints, min_precursor_mz);
  if (level >= Level::V211) return offsetof(radida_constraints, isotope_peaks);
  return offsetof(radida_constraints, field_text);
}

}  // namespace

// Scores, probabilities and numbers are written straight into the host's arrays during the run.
// Locators go to arrays attached to the call and reach the host through oldsearch_copy_hits_out,
// so the two functions belong together around a run.
void oldsearch_copy_hitlist_in(Call& call) {
  const radida_hit_list& hits = *call.io.hit_list;
  Request& request = call.request;
  call.attach_locators();
  if (hits.locators2 != nullptr) call.attach_structure_refs();
  request.capacity = std::min({hits.capacity, kMaxLocators});
  // This uses the capacity set just above, so the hits can't outnumber the room: with room for 50
  // and 80 wanted, max_hits is at most 50.
  request.max_hits = std::min({hits.wanted, request.capacity});
  if (hits.names != nullptr && hits.names_size != 0) {
    request.names = hits.names;
    request.out_size = hits.names_size;
    request.entry_size = saturate<std::int32_t>(hits.name_length);
  }
  request.scores = hits.scores;
  request.second_scores = hits.second_scores;
  request.probabilities = hits.probabilities;
  request.numbers = hits.numbers;
  // For hosts below V211 the column arrays are not read from the list, and the request keeps its
  // own values.
  if (!call.at_least(Level::V211)) return;
  for (int k = 0; k < RADIDA_MAX_COLUMNS; ++k) request.column_arrays[k] = hits.column_arrays[k];
}

void copy_candidates_in(Call& call) {
  const radida_hit_list& hits = *call.io.hit_list;
  // Here hits.count is input, the number of candidates the host hands over. The capacity comes
  // from hits.wanted, not from hits.capacity as in oldsearch_copy_hitlist_in.
  const std::uint32_t count = std::min({hits.count, kMaxLocators});
  std::copy_n(hits.locators, count, call.attach_locators().begin());
  call.request.count = static_cast<std::int32_t>(count);
  call.request.capacity = std::min({hits.wanted, kMaxLocators});
}

std::uint32_t copy_locators_out(const Call& call) {
  const radida_hit_list& hits = *call.io.hit_list;
  const std::uint32_t count =
      std::min({saturate<std::uint32_t>(call.request.count), hits.capacity});
  // A host without a locator array still gets the count.
  if (hits.locators != nullptr) std::copy_n(call.request.locators, count, hits.locators);
  return count;
}

void oldsearch_copy_hits_out(const Call& call) {
  radida_hit_list& hits = *call.io.hit_list;
  const Request& request = call.request;
  // The count must be set first, because the copying and capping below go by it.
  hits.count = copy_locators_out(call);
  if (hits.locators2 != nullptr) {
    // The second locators are also limited by hits.wanted: with a count of 30 and 20 wanted, 20
    // are copied.
    std::copy_n(request.locators2, std::min({hits.count, hits.wanted}), hits.locators2);
  }
  cap_scores(hits.scores, hits.count);
  cap_scores(hits.second_scores, hits.count);
  hits.top_probability = request.top_probability;
  if (call.at_least(Level::V211)) hits.compared_count = request.compared_count;
}

void oldsearch_convert_constraints(Call& call) {
  if (call.io.constraints == nullptr) return;
  radida_constraints& block = call.attach_constraints();
  // Just the part that the host's level knows is overwritten. All later changes are made to this
  // copy, so the host's block stays as it was.
  std::memcpy(&block, call.io.constraints, constraints_size(call.state.level));

  // Two zeros mean no weight limit, but a min of 100 with a max of 0 keeps that max.
  if (block.max_mw == RADIDA_BOUND_NOT_SET || (block.min_mw == 0 && block.max_mw == 0)) {
    block.max_mw = INT32_MAX;
  }
  // This has to follow the test above. A min turned into 0 earlier would make a max of 0 look like
  // the open pair of zeros.
  if (block.min_mw == RADIDA_BOUND_NOT_SET) block.min_mw = 0;

  // Hosts below V211 get the open bound whatever the copy holds. A min_charge of 2 stays 2 from a
  // V211 host and becomes INT32_MIN from an older one.
  const auto bound = [&](std::int32_t given, std::int32_t open) {
    return call.at_least(Level::V211) && given != RADIDA_BOUND_NOT_SET ? given : open;
  };
  block.min_charge = bound(block.min_charge, INT32_MIN);
  block.max_charge = bound(block.max_charge, INT32_MAX);
  block.min_mobile_protons = bound(block.min_mobile_protons, INT32_MIN);
  block.max_mobile_protons = bound(block.max_mobile_protons, INT32_MAX);
  block.min_peptide_length = bound(block.min_peptide_length, INT32_MIN);
  block.max_peptide_length = bound(block.max_peptide_length, INT32_MAX);
}

}  // namespace radida::api::legacy
