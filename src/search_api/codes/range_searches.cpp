// Search codes that find spectra by a range of masses.
#include "search_api/codes/range_searches.h"

#include <radida/codes.h>

#include <algorithm>
#include <utility>

#include "base/numbers.h"
#include "lookup/number_ranges.h"
#include "search_api/codes/constraints.h"
#include "search_api/codes/mass_keys.h"
#include "search_api/ranges/range_search.h"
#include "storage/spectrum/stored_number.h"

namespace radida::api {
namespace {

// What sets one range search apart from another. range_count is the total handed to RangeSearch
// along with the progress channel, precursor is a further test on the spectra, and
// reports_full_list decides whether a full list shows in the status.
struct Plan {
  std::uint32_t code;
  FileKind index;
  std::optional<PrecursorWindow> precursor{};
  std::uint64_t range_count = 1;
  bool reports_full_list = true;
};

/// `walk` hands the ranges to the search that it is given.
template <typename Walk>
Status run_search(Engine& engine, Request& request, const Plan& plan, Walk walk) {
  auto constraints =
      engine::setup_search_constraints(request.constraints, waivers_of_lookup(plan.code));
  if (!constraints) return constraints.error();
  // Unlike other searches, these leave the host its name expression as a list of terms.
  if (request.constraints != nullptr) {
    // This rewrites the host's own name buffer, so it waits until the setup above has had the
    // constraints in the form in which they were sent.
    engine::NameExpression::compile_in_place(request.constraints->name);
  }
  const std::span<Locator> room = locator_room(request);
  // New hits go behind those already in the list. With room for 100 and a count of 30, the search
  // gets the last 70 places, and 5 hits make the count 35. A count above the room is cut to it,
  // which leaves the search no place.
  const std::size_t before = std::min(saturate<std::size_t>(request.count), room.size());
  RangeSearch search(engine.libraries, plan.index,
                     {engine.libraries, *std::move(constraints), plan.precursor},
                     room.subspan(before), progress_channel(engine, request), plan.range_count);
  walk(search);
  // The count is stored before the final status is known, so hits found before a failure are kept.
  request.count = static_cast<std::int32_t>(before + search.count());
  const Status status = search.finish();
  // ListFull replaces nothing but Ok; an error from finish() goes to the host unchanged.
  return status == Status::Ok && plan.reports_full_list && search.full() ? Status::ListFull
                                                                         : status;
}

}  // namespace

Status search_weight_index(Engine& engine, Request& request) {
  std::optional<lookup::NumberList> weights = lookup::parse_number_ranges(request_text(request));
  if (!weights) return Status::NotDone;
  Plan plan{.code = RADIDA_FIND_BY_WEIGHT, .index = FileKind::WeightIndex, .range_count = 0};
  for (lookup::NumberRange& range : weights->ranges) {
    // The loop changes the ranges themselves, so the walk below sees the cut limits. A range of
    // 70000 to 80000 becomes 70000 to 65535, which adds nothing to the total and is passed over by
    // the walk, while 100 to 102 adds 3. The cut also keeps the walk's counter from wrapping round
    // at the highest 32-bit number.
    range.high = std::min<std::uint32_t>(range.high, UINT16_MAX);
    if (range.low <= range.high) plan.range_count += range.high - range.low + 1;
  }
  // The keys are little-endian, so each weight is a range of its own.
  return run_search(engine, request, plan, [&](RangeSearch& search) {
    for (const lookup::NumberRange range : weights->ranges) {
      // Compared byte by byte, 256 (00 01) would sort before 255 (FF 00), so the two cannot be
      // searched as one range.
      for (std::uint32_t weight = range.low; weight <= range.high; ++weight) {
        // A false answer ends the whole walk, not just this range. run_search() still stores the
        // count and finishes the search.
        if (!search.search(number_range(plan.index, weight, weight))) return;
      }
    }
  });
}

Status search_mass_index(Engine& engine, Request& request) {
  constexpr std::uint32_t kHighestRank = 16;
  const Result<MassQuery> query = parse_mass_query(request.text, MassQueryMode::ExactMass);
  if (!query) return query.error();
  const Result<MassKeyRange> keys = store_key_range(request, *query, KeyRounding::Nearest);
  if (!keys) return keys.error();
  // A rank limit may come from the text or from option_word, but not from both. One from the text
  // must lie between 1 and 16. It is written to option_word, so a host that repeats the request
  // has to set that word back to 0 first.
  if (query->i_value != 0) {
    if (request.option_word != 0 || query->i_value > kHighestRank) return Status::NotDone;
    request.option_word = query->i_value;
  }
  const Plan plan{.code = RADIDA_FIND_BY_EXACT_MASS, .index = FileKind::ExactMassIndex};
  return run_search(engine, request, plan, [&](RangeSearch& search) {
    search.set_rank_limit(request.option_word);
    search.search(number_range(plan.index, keys->low, keys->high));
  });
}

// The index narrows the search to a range of keys, and the exact window goes along in the plan as
// a test. A list that fills up is not reported by this search.
Status search_precursor_index(Engine& engine, Request& request) {
  const Result<PrecursorWindow> test = store_precursor_window(request, KeyRounding::Ceiling);
  if (!test) return test.error();
  const Plan plan{.code = RADIDA_FIND_BY_PRECURSOR,
                  .index = FileKind::PrecursorIndex,
                  .precursor = *test,
                  .reports_full_list = false};
  // A little wider than rounding, so that no key at an edge is missed.
  const auto low = saturate<std::uint32_t>(packed_f32_to_dbl(test->keys.low) * 100.0 + 0.49);
  // The keys count hundredths. A limit of 500.125 gives 50012.99 at the low end and 50013.01 at
  // the high end, so with fractions dropped the range takes in both 50012 and 50013.
  const auto high = saturate<std::uint32_t>(packed_f32_to_dbl(test->keys.high) * 100.0 + 0.51);
  return run_search(engine, request, plan, [&](RangeSearch& search) {
    search.search(number_range(plan.index, low, high));
  });
}

}  // namespace radida::api
