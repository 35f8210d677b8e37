// Search codes that find, read and examine one structure.
#include "search_api/codes/structures.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/numbers.h"
#include "chem/inchi/spectrum_inchikey.h"
#include "chem/perception/perception.h"
#include "chem/stores/reading.h"
#include "lookup/structure_reference.h"
#include "search_api/codes/structure_files.h"
#include "search_api/record_completion.h"
#include "storage/spectrum/tag_area.h"

namespace radida::api {
namespace {

using chem::StoreKind;

// The one out_size bounds whichever text the caller passes, out_text or names.
std::span<char> text_buffer(char* text, const Request& request) {
  return buffer_of(text, static_cast<std::int32_t>(request.out_size));
}

/// Nothing when the request names no entry of an SD store.
std::optional<StructureRef> named_store_entry(const Request& request) {
  std::string_view text = request_text(request);
  // A text that starts with a number other than 0 is a position in the main library's file, and
  // outranks a store entry in ref_locator.
  if (leading_int(text) != 0) return std::nullopt;
  // The sign after the "@" picks the store: "@12" is entry 12 of the library in ref_locator, "@-5"
  // is entry 5 of the user store. "@0" names nothing, and ref_locator decides.
  if (const std::int64_t number = consume(text, "@") ? leading_int(text) : 0; number != 0) {
    const chem::Store store{number > 0 ? StoreKind::Library : StoreKind::User,
                            request.ref_locator.library};
    // A number too large for an entry number becomes the largest one instead of wrapping round to
    // some other entry.
    return store.ref(saturate<chem::EntryNumber>(std::abs(number)));
  }
  if (chem::is_sd_store(chem::store_kind(request.ref_locator))) return request.ref_locator;
  return std::nullopt;
}

// Fills the request's first structure record, which must exist. The entry's length goes into
// offset, which keeps its old value on failure.
Status read_store_entry(Engine& engine, Request& request, StructureRef ref) {
  const auto length = chem::read_structure_by_ref(engine.libraries, ref, slot_file(engine, request),
                                                  *request.structure);
  if (length) request.work.words.offset = *length;
  return chem::to_status(length.error());
}

/// 0 when the request names none.
std::uint32_t main_structure_offset(const Request& request) {
  const std::int32_t in_text = leading_int(request_text(request));
  // A positive number in the text wins: "1234" gives 1234 whatever the reference says. Otherwise
  // the reference's number counts, and a negative one becomes 0.
  return std::max(in_text > 0 ? in_text : std::int32_t{request.ref_locator.number}, 0);
}

}  // namespace

Status read_structure(Engine& engine, Request& request) {
  // Store entries come first, because main_structure_offset would take the number of their
  // reference for a position in the main library's file.
  if (const auto ref = named_store_entry(request)) return read_store_entry(engine, request, *ref);
  const std::uint32_t offset = main_structure_offset(request);
  // Naming no structure is not an error: the call returns Ok and leaves the record untouched.
  if (offset == 0) return Status::Ok;
  request.work.words.progress_tag = 0;
  return engine.structures.main.read(offset, *request.structure).error();
}

Status read_structure_pair(Engine& engine, Request& request) {
  // The outputs are cleared first, because a store entry or a request that names nothing returns
  // before they are filled.
  request.option_word = 0;
  request.work.words.progress_tag = 0;
  if (request.names != nullptr) request.names[0] = '\0';
  if (const auto ref = named_store_entry(request)) return read_store_entry(engine, request, *ref);
  const std::uint32_t offset = main_structure_offset(request);
  if (offset == 0) return Status::Ok;

  // The main library path needs room for two records at request.structure; a store entry needs
  // only one.
  const chem::StructurePair pair = chem::read_struct_db_pair(
      engine.structures.main, offset, std::span<StructureRecord, 2>(request.structure, 2),
      text_buffer(request.names, request));
  request.option_word = static_cast<std::uint32_t>(pair.trailer);
  request.work.words.progress_tag = pair.derivative_id;
  return pair.status;
}

Status find_structure_by_cas(Engine& engine, Request& request) {
  // Lets the host tell a missing main library from a CAS number that was not found, which gives
  // Failed.
  if (engine.libraries.first_of_kind(LibraryKind::Main) == nullptr) return Status::NoMainLibrary;
  const auto cas = static_cast<std::int32_t>(leading_unsigned(request_text(request)));
  const std::optional<StructureRef> ref = lookup::find_structure_by_cas(engine.libraries, cas);
  if (!ref) return Status::Failed;
  return_structure_ref(request, *ref);
  return Status::Ok;
}

Status find_spectrum_structure(Engine& engine, Request& request) {
  // Without a spectrum, ref_locator is what gets resolved. With one, the spectrum supplies the
  // clues and its own structure_ref is used, not ref_locator.
  if (request.spectrum == nullptr) {
    return lookup::resolve_main_id_locator(engine.libraries, request.ref_locator);
  }
  return lookup::resolve_structure_reference(
      engine.libraries, lookup::clues_of(*request.spectrum, engine.libraries),
      request.spectrum->structure_ref, text_buffer(request.out_text, request));
}

Status perceive_request_structure(Engine& /*engine*/, Request& request) {
  using chem::Perception;
  constexpr std::uint32_t kKnownOptions = RADIDA_KEEP_KEKULE_FORM | RADIDA_NORMALIZE_N_OXIDES |
                                          RADIDA_STRIP_MARKS | RADIDA_ONLY_STRIP_MARKS |
                                          RADIDA_ONLY_FORMULA;
  const auto options = Flags<Perception>::from_bits(request.option_word);
  // An unknown bit refuses the call rather than being ignored. A new option has to be added to
  // kKnownOptions as well.
  if ((options.bits() & ~kKnownOptions) != 0) return Status::BadArgument;
  // Stripping marks alone cannot be combined: RADIDA_ONLY_STRIP_MARKS together with
  // RADIDA_ONLY_FORMULA, for instance, is a bad argument.
  if (options.has(Perception::OnlyStripMarks) && options != Perception::OnlyStripMarks) {
    return Status::BadArgument;
  }
  return chem::perceive_structure(*request.structure, options,
                                  text_buffer(request.out_text, request));
}

Status structure_inchikey(Engine& engine, Request& request) {
  const auto key = chem::compute_structure_inchikey(engine.structures, *request.query);
  // Also set to 0 when no key could be computed, so the host should go by the status first.
  if (request.scores != nullptr) request.scores[0] = key && key->isotopic ? 1 : 0;
  // Failing to write the tag counts as failure too, even though the key was computed and scores[0]
  // is already set.
  return key && write_inchikey_tag(*request.query, key->text) ? Status::Ok : Status::Failed;
}

Status update_query_inchikey(Engine& engine, Request& request) {
  chem::update_inchikey_tag(engine.structures, *request.query);
  return Status::Ok;
}

Status complete_query(Engine& engine, Request& request) {
  // Only the low byte of option_word is passed on: 0x102 arrives as 2.
  complete_spectrum_record(engine.structures, *request.query,
                           static_cast<std::uint8_t>(request.option_word));
  return Status::Ok;
}

}  // namespace radida::api
