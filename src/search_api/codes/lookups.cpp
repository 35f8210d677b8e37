// Search codes that find spectra and structures by a number or a key.
#include "search_api/codes/lookups.h"

#include <radida/codes.h>

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "engine/hits/hit_filter.h"
#include "lookup/key_lookup.h"
#include "lookup/number_search.h"
#include "lookup/structure_reference.h"

namespace radida::api {
namespace {

void set_found_locator(Request& request, Locator locator) {
  request.locator = locator;
  // The host may pass no spectrum; the locator in the request is then the only answer.
  if (request.spectrum != nullptr) request.spectrum->locator = locator;
}

Status search_numbers(Engine& engine, Request& request, lookup::NumberQuery query) {
  query.text = request_text(request);
  query.first_library = request.library_indexes[0];
  const std::span<Locator> room = locator_room(request);
  // The host's count goes in as a limit and comes out as the number of hits. It is held to the
  // room: a count of 50 with room for 20 locators becomes 20. The name offsets get as many slots
  // as there are locators.
  lookup::NumberHits hits{
      .locators = room,
      .count = std::min(saturate<std::size_t>(request.count), room.size()),
      .names = buffer_of(request.names, request.out_size),
      .name_offsets = buffer_of(static_cast<std::int32_t*>(request.numbers), std::ssize(room)),
  };
  const Status status = lookup::number_list_search(engine.libraries, query, hits);
  // Without room for locators, the host's count is left as it was.
  if (!room.empty()) request.count = static_cast<std::int32_t>(hits.count);
  if (hits.first) set_found_locator(request, *hits.first);
  // This must follow set_found_locator, whose value it replaces. The request then names the
  // compound that was followed to, while the spectrum keeps the locator of the first hit.
  if (hits.followed) request.locator = *hits.followed;
  return status;
}

// A code without an index here gives no value, which list_by_request_code turns into an empty
// list.
std::optional<FileKind> index_of_request_code(std::uint32_t code) {
  switch (code) {
    case RADIDA_FIND_BY_CAS:
      return FileKind::CasIndex;
    case RADIDA_FIND_BY_FORMULA:
      return FileKind::FormulaIndex;
    case RADIDA_FIND_BY_WEIGHT:
      return FileKind::WeightIndex;
    case RADIDA_FIND_BY_SECOND_CAS:
      return FileKind::SecondCasIndex;
    default:
      return std::nullopt;
  }
}

std::size_t list_by_request_code(Engine& engine, const Request& request, std::span<Locator> room) {
  if (request.request_code == RADIDA_WALK_IDS) {
    // The walk keeps its place in the engine, so repeated calls go on from batch to batch instead
    // of starting again.
    return engine.id_walk.next_batch(engine.libraries, request_text(request), room);
  }
  const std::optional<FileKind> index = index_of_request_code(request.request_code);
  return index ? lookup::id_list_search(engine.libraries, *index, request_text(request), room) : 0;
}

Status append_spectra_with_formula(Engine& engine, Request& request, HeavyHydrogen order) {
  // Hits go behind those already counted, so count must be set and lie within the room before this
  // is called. With 3 hits there, the candidates start at slot 3; if 4 of 10 pass the filter,
  // count becomes 7.
  const std::span<Locator> room = locator_room(request).subspan(request.count);
  const std::span<Locator> candidates = room.first(list_by_request_code(engine, request, room));
  // The index matches by hash, so other formulas can be among the candidates. The filter reads the
  // spectra to drop them.
  const auto filtered =
      engine::filter_by_formula(engine.libraries, candidates, request_text(request), order);
  // The kept hits are counted even if a read failed, so the host can use them along with the error
  // status.
  request.count += static_cast<std::int32_t>(filtered.kept);
  return filtered.read_status;
}

}  // namespace

Status find_by_id(Engine& engine, Request& request) {
  return search_numbers(engine, request, {.index = FileKind::IdIndex});
}

Status find_by_catalogue_number(Engine& engine, Request& request) {
  return search_numbers(engine, request, {.index = FileKind::CatalogueNumberIndex});
}

Status find_by_compound_id(Engine& engine, Request& request) {
  return search_numbers(engine, request, {.index = FileKind::CompoundIdIndex});
}

Status find_evaluated_compounds(Engine& engine, Request& request) {
  // Tested first, as following the hits to compounds needs this library.
  if (engine.libraries.compound_evaluation_library() == nullptr) return Status::NotDone;
  return search_numbers(engine, request,
                        {.index = FileKind::CatalogueNumberIndex, .follow_to_compounds = true});
}

Status find_by_name(Engine& engine, Request& request) {
  const std::optional<Locator> found =
      lookup::find_by_key_text(engine.libraries, FileKind::NameIndex, request_text(request),
                               static_cast<std::int8_t>(request.library_indexes[0]));
  // On failure the locators of the request and the spectrum stay unchanged.
  if (!found) return Status::Failed;
  set_found_locator(request, *found);
  return Status::Ok;
}

Status list_by_key(Engine& engine, Request& request) {
  // The list starts at slot 0 and replaces the host's count, unlike the search by formula, which
  // can append.
  request.count =
      static_cast<std::int32_t>(list_by_request_code(engine, request, locator_room(request)));
  return Status::Ok;
}

Status walk_ids(Engine& engine, Request& request) {
  // Cleared before the test, so that BadArgument does not leave an old count that looks like hits.
  request.count = 0;
  return request.library_count == 1 ? list_by_key(engine, request) : Status::BadArgument;
}

Status find_by_formula(Engine& engine, Request& request) {
  // Libraries differ in where they put D and T, and the index holds only hashes.
  normalize_formula(request.text, HeavyHydrogen::Alphabetical);
  // A copy is needed, because the next normalizing rewrites the text in place.
  const std::string first_form(request_text(request));
  request.count = 0;
  const Status status = append_spectra_with_formula(engine, request, HeavyHydrogen::Alphabetical);
  normalize_formula(request.text, HeavyHydrogen::AfterHydrogen);
  // When both orders spell the formula alike, as for C6H6, a second pass would list the same
  // spectra twice. With D the forms differ, as C2DH5 and C2H5D, and both are searched. An error in
  // the first pass ends the search, but the text is already in the second form.
  if (status != Status::Ok || request_text(request) == first_form) return status;
  return append_spectra_with_formula(engine, request, HeavyHydrogen::AfterHydrogen);
}

Status resolve_main_structure(Engine& engine, Request& request) {
  return lookup::resolve_main_id_locator(engine.libraries, request.ref_locator);
}

Status find_structure_by_id(Engine& engine, Request& request) {
  // The clues come from different fields: the ID from the text, the place from the locator, and
  // the CAS number from the work area. The answer goes to ref_locator and out_text.
  const lookup::SpectrumClues clues{
      .id = leading_unsigned(request_text(request)),
      .library = request.locator.library,
      .position = request.locator.position,
      .cas = static_cast<std::int32_t>(request.work.words.cas_number),
  };
  return lookup::resolve_structure_reference(engine.libraries, clues, request.ref_locator,
                                             buffer_of(request.out_text, request.out_size));
}

}  // namespace radida::api
