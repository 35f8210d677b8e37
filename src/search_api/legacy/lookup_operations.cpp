// Legacy operations that look spectra and names up.
#include <array>

#include "base/numbers.h"
#include "lookup/names/name_key.h"
#include "search_api/legacy/hit_list.h"
#include "search_api/legacy/operations.h"
#include "storage/library/set/file_kind.h"

namespace radida::api::legacy {
namespace {

// Hands the key range in the request back to the host for the two mass lookups, and leaves the
// block alone for other operations.
void copy_searched_range_out(const Call& call, radida_range_block& range) {
  const bool by_precursor = call.operation == RADIDA_OP_FIND_BY_PRECURSOR;
  if (!by_precursor && call.operation != RADIDA_OP_FIND_BY_EXACT_MASS) return;
  range.low = call.request.key_request.key_low;
  range.high = call.request.key_request.key_high;
  // After an exact mass lookup the bounds keep what the host wrote there.
  if (!by_precursor) return;
  // The polarity, and the query's "i" value.
  range.bounds.ranks[0] = static_cast<std::int8_t>(call.request.key_request.key_single);
  range.bounds.ranks[1] = static_cast<std::int16_t>(call.request.option_word);
}

/// Only a list with positions can be of another library than the main one.
Status choose_listed_library(Call& call) {
  // A single selected library stands if the host gave a marks array. In other cases the first main
  // library replaces the selection, whatever was chosen, and without a main library the listing is
  // refused.
  if (call.io.name_search->marks != nullptr && call.request.library_count == 1) return Status::Ok;
  const std::optional<int> main = call.state.first_main_library();
  if (!main) return Status::MainLibraryNeeded;
  call.request.library_count = 1;
  call.request.library_indexes[0] = *main;
  call.request.library_kinds[0] = RADIDA_MAIN_LIBRARY;
  return Status::Ok;
}

}  // namespace

Status find_one(Call& call) {
  const Status status = run_with_text(call);
  // The locator is copied even when the lookup fails, so the host has to go by the status.
  call.io.found_locator = call.request.locator;
  return status;
}

Status find_by_id(Call& call) {
  // A text with '-' is answered through the hit list, any other through found_locator alone. The
  // table asks just for the text, so the hit list is tested here, on the one path that needs it.
  if (!contains(call.text(), '-')) return find_one(call);
  if (call.io.hit_list == nullptr) return Status::MissingInput;
  oldsearch_copy_hitlist_in(call);
  const Status status = find_one(call);
  // After a failure or without hits the list is left as it was, so its count still holds the
  // host's value. This differs from find_all.
  if (status == Status::Ok && call.request.count > 0) oldsearch_copy_hits_out(call);
  return status;
}

// Lends the arrays, runs, then copies the hits out whatever the status, so that the list's count
// is updated even after a failed run. The searched range follows just on success, for hosts from
// V230 that gave a range block.
Status find_all(Call& call) {
  oldsearch_copy_hitlist_in(call);
  const Status status = run_with_text(call);
  oldsearch_copy_hits_out(call);
  if (status == Status::Ok && call.at_least(Level::V230) && call.io.range != nullptr) {
    copy_searched_range_out(call, *call.io.range);
  }
  return status;
}

Status find_all_constrained(Call& call) {
  // The constraints must be attached before find_all, since the search runs inside it.
  oldsearch_convert_constraints(call);
  return find_all(call);
}

Status list_names(Call& call) {
  // The library is settled first, so a refusal leaves the name block unchanged.
  if (const Status status = choose_listed_library(call); status != Status::Ok) return status;
  radida_name_search_block& block = *call.io.name_search;
  Request& request = call.request;
  request.scores = block.scores;
  // The marks travel in the request's probabilities field, which a name listing uses for this
  // purpose.
  request.probabilities = block.marks;
  request.out_text = block.out_text;
  request.entry_size = saturate<std::int32_t>(block.entry_size);
  request.max_hits = block.max_hits;
  // Other option bits are dropped here, so they have no effect on the listing.
  request.option_word = block.options & (RADIDA_NAMES_ALPHABETIC | RADIDA_NAMES_LONG_KEYS);
  call.pass_text();
  // No name key begins with '#', so hosts write it for the CR of a position command. Listing
  // backwards takes no position command.
  const bool takes_position = call.operation != RADIDA_OP_PREVIOUS_NAMES;
  // This changes the request's text, so it must come after pass_text and before the run. A text
  // "#12" becomes CR followed by "12", but just for a host that gave a marks array.
  if (takes_position && block.marks != nullptr && request.text[0] == '#') request.text[0] = '\r';

  const Status status = call.run();
  // The count is written whatever the status, while the position goes just to hosts that gave
  // marks.
  block.count = static_cast<std::uint32_t>(request.count);
  if (block.marks != nullptr) block.found = request.work.words.position;
  return status;
}

Status make_name_key(Call& call) {
  using enum lookup::NameKeyForm;
  const radida_name_search_block& block = *call.io.name_search;
  const std::uint32_t long_keys = block.options & RADIDA_NAMES_LONG_KEYS;
  // Option 1 asks for the key of the alphabetic index, which differs with the key length.
  const std::array forms = {Alphanumeric, long_keys != 0 ? Letters : LettersThenAlphanumeric,
                            Letters};
  // With short keys, option 0 gives Alphanumeric, 1 gives LettersThenAlphanumeric and 2 gives
  // Letters. With long keys, 1 gives Letters too.
  const auto form = forms.at(block.options & RADIDA_KEY_FORM_MASK);
  // One word carries both the long key flag and the form.
  call.request.option_word = long_keys | static_cast<std::uint32_t>(form);
  call.request.out_text = block.key_text;
  call.request.entry_size =
      long_keys != 0 ? lookup::kLongNameKeyLength : lookup::kShortNameKeyLength + 1;
  return run_with_text(call);
}

// The names_size field works in opposite directions. The raw operation reads it as the size of the
// host's names buffer, and the other one writes it from the request's entry_size after the run.
Status read_name_suffix(Call& call) {
  radida_name_search_block& block = *call.io.name_search;
  Request& request = call.request;
  const bool raw = call.operation == RADIDA_OP_READ_RAW_NAME_SUFFIX;
  if (raw) {
    request.names = block.names;
    request.entry_size = static_cast<std::int32_t>(block.names_size);
  }
  request.option_word = block.options;
  // The spectrum number is joined with the one selected library to name an entry of that library's
  // name sort data. The category First ensures that index 0 is filled.
  request.locator =
      make_locator(block.number, FileKind::LongNameSortData, request.library_indexes[0]);

  const Status status = call.run();
  block.length = request.out_size;
  if (!raw) block.names_size = static_cast<std::uint32_t>(request.entry_size);
  return status;
}

Status convert_mass_query(Call& call) {
  const Status status = run_with_text(call);
  // On failure the keys become zeros, so the host does not take leftovers in the request for a
  // result. The single key is written for RADIDA_OP_PEAK_MASS_KEYS alone, and the other
  // conversions leave that field as it was.
  const radida_key_request keys =
      status == Status::Ok ? call.request.key_request : radida_key_request{};
  call.io.range->low = keys.key_low;
  call.io.range->high = keys.key_high;
  if (call.operation == RADIDA_OP_PEAK_MASS_KEYS) call.io.range->single = keys.key_single;
  return status;
}

}  // namespace radida::api::legacy
