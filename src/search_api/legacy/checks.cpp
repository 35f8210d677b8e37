// What operations require of the host's blocks.
#include "search_api/legacy/checks.h"

#include <radida/codes.h>
#include <radida/request.h>

#include "base/numbers.h"
#include "platform/file.h"
#include "search_api/legacy/key_request.h"
#include "storage/library/set/library.h"
#include "storage/spectrum/stored_number.h"

namespace radida::api::legacy {
namespace {

// Tells whether the host's blocks can carry a legacy operation, and which status to report if not.
// blocks_given answers for the blocks that an operation's rule lists; the checks look at what
// remains and dereference many of those blocks untested, so blocks_given has to come first. Some
// checks build on others, as check_comparison does on check_presearch. Where several things are
// wrong at once, the order of the tests decides which status the host gets.
Status require(bool condition, Status otherwise = Status::BadArgument) {
  return condition ? Status::Ok : otherwise;
}

// Looks at the first selected library only; check_sole_user_library also requires that it be the
// only one.
Status require_user_library(const Call& call) {
  return require(call.first_selected_kind() == LibraryKind::User, Status::NotUserLibrary);
}

bool has_structure_ref(const radida_record_block* record) {
  return record != nullptr && record->structure_ref.number != 0;
}

// A word with its top bit set counts as negative, so 0x80000000 fails just as 0 does.
bool is_positive(std::uint32_t word) { return static_cast<std::int32_t>(word) > 0; }

bool has_precursor(const Call& call) {
  // The level is tested first because an older host's blocks may end before precursor_mz. Either
  // the query or the options can supply the precursor.
  return call.at_least(Level::V211) && (is_at_least_one(call.io.query->precursor_mz) ||
                                        is_at_least_one(call.io.options->precursor_mz));
}

bool is_sound_msms_search(const Call& call) {
  const bool any_precursor = (call.io.options->flags & RADIDA_FLAG_ANY_PRECURSOR) != 0;
  const bool second_pass = (call.io.options->flags & RADIDA_FLAG_SECOND_PASS) != 0;
  if (!call.at_least(Level::V211)) return false;
  // With no precursor given, the search must allow any. With one, a second pass needs V230 and
  // cannot be combined with the any-precursor flag.
  if (!has_precursor(call)) return any_precursor;
  return !second_pass || (call.at_least(Level::V230) && !any_precursor);
}

/// An 'M' search can leave out the precursor only if something tells where it is.
bool knows_what_to_exclude(const Call& call) {
  const radida_option_block& options = *call.io.options;
  // Any one of these is enough. For search_mass and mw a value of 1 counts as not given, as 0
  // does.
  return (options.flags & RADIDA_FLAG_EXCLUDE_PRECURSOR) == 0 ||
         (options.flags & RADIDA_FLAG_ANY_PRECURSOR) != 0 || has_precursor(call) ||
         options.search_mass > 1 || (call.io.record != nullptr && call.io.record->mw > 1);
}

}  // namespace

bool blocks_given(const Call& call, Flags<Block> blocks) {
  const radida_search_io& io = call.io;
  const radida_hit_list* hits = io.hit_list;
  // Each test is made only when it is asked for: the host may have left the others' pointers stale.
  const auto lacks = [&](Block block, auto is_given) { return blocks.has(block) && !is_given(); };
  return !(lacks(Block::Text, [&] { return !call.text().empty(); }) ||
           lacks(Block::Query, [&] { return io.query != nullptr; }) ||
           lacks(Block::Peaks, [&] { return io.query != nullptr && io.query->num_peaks != 0; }) ||
           lacks(Block::HitList, [&] { return hits != nullptr; }) ||
           lacks(Block::HitRoom, [&] { return hits && hits->locators && hits->capacity != 0; }) ||
           lacks(Block::Hits, [&] { return hits && hits->scores && hits->count != 0; }) ||
           lacks(Block::Range, [&] { return io.range != nullptr; }) ||
           lacks(Block::Record, [&] { return io.record != nullptr; }) ||
           lacks(Block::Structure, [&] { return io.structure != nullptr; }) ||
           lacks(Block::Results, [&] { return io.result_block != nullptr; }) ||
           lacks(Block::NameSearch, [&] { return io.name_search != nullptr; }) ||
           lacks(Block::OneLibrary, [&] { return call.selection().size() == 1; }));
}

Status check_opening(const Call& call) {
  const radida_search_io& io = call.io;
  // There must be one kind letter per library: three libraries need a library_kinds of exactly
  // three characters.
  return require(io.library_folders != nullptr && io.library_kinds != nullptr &&
                 io.library_count <= RADIDA_MAX_LIBRARIES &&
                 text_or_empty(io.library_kinds).size() == io.library_count);
}

Status check_version(const Call& call) {
  return require(level_of_version(call.text()).has_value());
}

Status check_feature_number(const Call& call) {
  const std::int32_t number = leading_int(call.text());
  // Zero is accepted only as the exact text "0"; "00" is refused, since its number is below 1.
  return require(call.text() == "0" || (number >= 1 && number <= kHighestFeatureNumber));
}

Status check_spectrum_reading(const Call& call) {
  return require(call.io.locator.position != 0 && call.io.spectrum != nullptr);
}

Status check_synonym_reading(const Call& call) {
  const radida_record_block& record = *call.io.record;
  if (record.tags == nullptr || record.tags_capacity == 0 || record.id == 0) {
    return Status::BadArgument;
  }
  // Faulty arguments are reported ahead of a missing main library, because only a sound request
  // makes the library matter.
  return require(call.state.first_main_library().has_value(), Status::MainLibraryNeeded);
}

Status check_comment(const Call& call) {
  // sizeof counts the terminating NUL, so comment_size must be at least 6.
  return require(call.io.record->comment != nullptr &&
                 call.io.record->comment_size >= sizeof "Mods=");
}

Status check_name_list(const Call& call) {
  const radida_name_search_block& names = *call.io.name_search;
  // With marks given, no main library is needed. When it is needed and missing, that is reported
  // even if scores is null too.
  if (names.marks == nullptr && !call.state.first_main_library()) return Status::MainLibraryNeeded;
  return require(names.scores != nullptr &&
                 (call.operation != RADIDA_OP_LIST_NAMES || !call.text().empty()));
}

Status check_name_key(const Call& call) {
  std::uint32_t form = call.io.name_search->options;
  // From V300 on the long-keys bit is a separate option and is taken out before the form is
  // compared; below that level it stays in and is judged as part of the form. What remains must be
  // 0, 1 or 2.
  if (call.at_least(Level::V300)) form &= ~RADIDA_NAMES_LONG_KEYS;
  return require(call.io.name_search->key_text != nullptr && form < 3);
}

Status check_name_suffix(const Call& call) {
  const radida_name_search_block& names = *call.io.name_search;
  // front() needs a selection that is not empty, so the operation's rule has to ask for
  // OneLibrary. The kind comes from the host's own letters in this block, not from the state.
  const char stated_kind =
      char_at(text_or_empty(call.io.library_kinds), byte_value(call.selection().front()) - 1);
  // A host that gives no kinds passes this test.
  const bool kind_fits = call.io.library_kinds == nullptr || stated_kind == RADIDA_MAIN_LIBRARY ||
                         stated_kind == RADIDA_USER_LIBRARY;
  // A names buffer needs a positive size. Going without one is allowed only for
  // RADIDA_OP_READ_NAME_SUFFIX, and then the size must be exactly 0.
  const bool buffer_fits = names.names != nullptr ? is_positive(names.names_size)
                                                  : call.operation == RADIDA_OP_READ_NAME_SUFFIX &&
                                                        names.names_size == 0;
  return require(kind_fits && buffer_fits && (names.options & RADIDA_NAMES_LONG_KEYS) != 0 &&
                 is_positive(names.number));
}

Status check_presearch(const Call& call) {
  // The options have no Block value of their own, so their pointer is tested here, before the
  // flags are read.
  if (call.io.options == nullptr || !blocks_given(call, {Block::HitRoom, Block::Query})) {
    return Status::BadArgument;
  }
  // The search letter sits in the low byte of the flags, below the option bits.
  const auto letter = static_cast<char>(call.io.options->flags);
  if (letter == 'E' || letter == 'F') return require(is_sound_msms_search(call));
  if (contains("HLM", letter)) {
    return require(is_positive(call.io.options->search_mass) &&
                   (letter != 'M' || knows_what_to_exclude(call)));
  }
  // The letters handled above never get here. Of the rest, hosts from V211 on may use only these
  // four, while older hosts may pass any other letter.
  return require(contains("QISP", letter) || !call.at_least(Level::V211));
}

Status check_comparison(const Call& call) {
  constexpr std::uint32_t kLeastWanted = 100;
  // Has to come first: it establishes that the options and the hit list, dereferenced below, are
  // there.
  if (const Status status = check_presearch(call); status != Status::Ok) return status;
  const radida_hit_list& hits = *call.io.hit_list;
  // Second scores are required only when flags2 asks for something.
  if (hits.scores == nullptr || (call.io.options->flags2 != 0 && hits.second_scores == nullptr)) {
    return Status::BadArgument;
  }
  // A hit list that wants 99 is reported as IncompleteBlock, not as BadArgument.
  return require(hits.wanted >= kLeastWanted, Status::IncompleteBlock);
}

Status check_key_request(const Call& call) {
  return require(is_sound_key_request(*call.io.range, call.state.level));
}

Status check_threshold(const Call& call) {
  return require(is_positive(call.io.range->min_requests));
}

Status check_hit_locators(const Call& call) {
  return require(call.io.hit_list->locators != nullptr);
}

Status check_hit_numbers(const Call& call) { return require(call.io.hit_list->numbers != nullptr); }

Status check_addition(const Call& call) {
  // The first failure decides the status: a record without a name gives IncompleteBlock even if
  // the query is missing as well.
  if (const Status status = check_optional_handle(call); status != Status::Ok) return status;
  if (call.io.record == nullptr) return Status::BadArgument;
  if (call.io.record->name[0] == '\0') return Status::IncompleteBlock;
  if (call.io.query == nullptr) return Status::BadArgument;
  return require_user_library(call);
}

Status check_deletion(const Call& call) {
  return leading_int(call.text()) == 0 ? Status::BadArgument : require_user_library(call);
}

Status check_sole_user_library(const Call& call) {
  const Status status = require_user_library(call);
  // The kind outranks the count: two selected libraries of which the first is a main one give
  // NotUserLibrary, not BadArgument.
  return status != Status::Ok ? status : require(call.selection().size() == 1);
}

Status check_exact_mass_build(const Call& call) {
  // The consent may stand anywhere in the text and in any case of letters. A main library without
  // it goes on to check_sole_user_library and fails there as NotUserLibrary.
  const bool main_by_consent = call.first_selected_kind() == LibraryKind::Main &&
                               find_ignoring_case(call.text(), RADIDA_MAIN_CONSENT) != kNotFound;
  return main_by_consent ? require(call.selection().size() == 1) : check_sole_user_library(call);
}

Status check_structure_ref(const Call& call) { return require(has_structure_ref(call.io.record)); }

Status check_readable_file(const Call& call) {
  // Finds out by really opening the file. The result is a temporary, so the operation has to open
  // the file again for itself.
  return require(platform::File::open(call.text()).has_value(), Status::OpenFailed);
}

Status check_open_handle(const Call& call) {
  return require(call.state.open_slot(call.io.file_handle) != nullptr, Status::BadFileHandle);
}

Status check_optional_handle(const Call& call) {
  // A handle of 0 means that the host gave none, which is fine here; any other value must belong
  // to an open slot.
  return call.io.file_handle == 0 ? Status::Ok : check_open_handle(call);
}

Status check_structure_listing(const Call& call) {
  if (call.io.structure_search == nullptr || leading_int(call.text()) < 1)
    return Status::BadArgument;
  // A nonzero handle settles the matter and the selection is not looked at. Only without one must
  // a user library be selected.
  if (call.io.file_handle != 0) return check_open_handle(call);
  return call.selection().empty() ? Status::BadArgument : require_user_library(call);
}

Status check_structure_transfer(const Call& call) {
  // substr(1) skips the opening quote, so that it is not taken for its own closing one: "abc" in
  // full quotes passes, and with only the first quote it fails. Text without a leading quote
  // passes as it is.
  const bool quote_is_open = call.text().starts_with('"') && !contains(call.text().substr(1), '"');
  // Exactly one source must be given: a structure reference in the record or a structure block,
  // not both and not neither.
  const bool one_source = has_structure_ref(call.io.record) != (call.io.structure != nullptr);
  return require(!quote_is_open && one_source);
}

Status check_inchikey_room(const Call& call) {
  constexpr std::uint32_t kLeastRoom = 34;
  return require(call.io.record->tags != nullptr && call.io.record->tags_capacity >= kLeastRoom);
}

}  // namespace radida::api::legacy
