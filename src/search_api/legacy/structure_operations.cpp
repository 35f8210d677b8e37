// Legacy operations on structures and their files.
#include <radida/codes.h>

#include <algorithm>
#include <string>

#include "base/numbers.h"
#include "lookup/structure_reference.h"
#include "search_api/legacy/operations.h"

namespace radida::api::legacy {
namespace {

/// Hosts pass a structure reference in the I/O block's locator, or else in the record block.
StructureRef given_structure_ref(const radida_search_io& io) {
  // A locator whose position is 0 counts as not given. Otherwise its bytes are taken as they are
  // for a StructureRef, so the two types must keep the same size.
  if (io.locator.position != 0) return std::bit_cast<StructureRef>(io.locator);
  return io.record != nullptr ? io.record->structure_ref : StructureRef{};
}

// Reads both forms in one run into a local array and copies them out only once the status is
// accepted, so another failure leaves the host's two structures unwritten. The caller must have
// made sure that structure2 is not null and that derivatization has room for at least one
// character.
Status read_both_forms(Call& call, radida_record_block& record) {
  Request& request = call.request;
  std::vector<StructureRecord> forms(2);
  request.structure = forms.data();
  request.names = record.derivatization;
  request.out_size = record.derivatization_size;
  const Status status = call.run(RADIDA_READ_STRUCTURE_PAIR);
  // The request outlives this function but `forms` does not, so the pointer must not stay behind.
  request.structure = nullptr;

  // After this run the progress_tag word holds the second structure's ID. IncompletePair with an
  // ID of 0 means that there is just one form, which counts as success with an empty second
  // structure.
  const std::uint32_t second_id = request.work.words.progress_tag;
  const bool lone_form = status == Status::IncompletePair && second_id == 0;
  if (status != Status::Ok && !lone_form) return status;
  *call.io.structure = forms[0];
  *record.structure2 = lone_form ? StructureRecord{} : forms[1];
  // The names and the second ID stand only for a full pair with an option word of 2 after the run.
  // Otherwise the text is cut to nothing, and structure2_id keeps the 0 that
  // oldsearch_get_structure gave it.
  if (!lone_form && request.option_word == forms.size()) {
    record.structure2_id = second_id;
  } else {
    record.derivatization[0] = '\0';
  }
  return Status::Ok;
}

/// Tells the request all that the record block knows about the spectrum.
void describe_spectrum(Call& call) {
  constexpr auto kNoLibrary = static_cast<std::int8_t>(RADIDA_NO_LIBRARY);
  Request& request = call.request;
  // Starts from no library, so that a locator left in the request cannot be mistaken for the
  // spectrum's own.
  request.locator.library = kNoLibrary;
  if (const radida_record_block* record = call.io.record) {
    request.work.words.cas_number = static_cast<std::uint32_t>(lookup::cas_or_catalogue_key(
        static_cast<std::int32_t>(record->cas), record->library_number));
    call.set_text(std::to_string(+record->id));
    if (record->locator.position != 0 && record->locator.library < std::ssize(call.state.kinds)) {
      request.locator = record->locator;
    }
  }
  // With one library selected there is no doubt where to look: if its index is 3, a record without
  // a position still gets library 3.
  if (request.locator.library < 0 && request.library_count == 1) {
    request.locator.library = static_cast<std::int8_t>(request.library_indexes[0]);
  }
}

}  // namespace

// Reads the structure that the request's ref_locator names, so callers set that first. Both forms
// are read only from a main library, and only if the host gave a second structure and at least 24
// characters for the names; in every other case a single form goes straight into the host's
// structure.
Status oldsearch_get_structure(Call& call) {
  // A number in the text would be taken for the structure's position.
  call.set_text("");
  if (radida_record_block* record = call.at_least(Level::V220) ? call.io.record : nullptr) {
    constexpr std::uint32_t kLeastTextRoom = 24;
    // Cleared before either way of reading, so that no ID or name from an earlier structure
    // survives a failure or a single form.
    record->structure2_id = 0;
    const std::span<char> text = buffer_of(record->derivatization, record->derivatization_size);
    if (!text.empty()) text.front() = '\0';
    if (record->structure2 != nullptr && text.size() >= kLeastTextRoom &&
        call.state.kind_of(call.request.ref_locator.library) == LibraryKind::Main) {
      return read_both_forms(call, *record);
    }
  }
  call.request.structure = call.io.structure;
  return call.run(RADIDA_READ_STRUCTURE);
}

Status read_structure(Call& call) {
  *call.io.structure = {};
  StructureRef ref = given_structure_ref(call.io);
  const LibraryKind kind = call.state.kind_of(ref.library);
  // The store follows from how the library was opened, not from the kind in the host's reference.
  // For any other kind the request's ref_locator stays as it was.
  if (kind == LibraryKind::Main || kind == LibraryKind::User) {
    ref.kind = kind == LibraryKind::Main ? RADIDA_STORE_MAIN : RADIDA_STORE_LIBRARY;
    call.request.ref_locator = ref;
  }
  return oldsearch_get_structure(call);
}

// Finds the structure first and then reads it. An open file slot with a number of at least 1
// settles the place by itself; otherwise the reference is only a hint, passed on with an undecided
// store and with what the record says of the spectrum.
Status read_structure_by_id(Call& call) {
  Request& request = call.request;
  const StructureRef given = given_structure_ref(call.io);
  radida_file_slot* slot = call.state.open_slot(call.io.file_handle);
  if (slot != nullptr && given.number >= 1) {
    request.ref_locator = {given.number, RADIDA_STORE_SLOT, RADIDA_NO_LIBRARY};
    request.numbers = slot;
  } else {
    if (given.number != 0 && call.state.kind_of(given.library) != LibraryKind::None) {
      request.ref_locator = {given.number, RADIDA_STORE_UNDECIDED, given.library};
    }
    describe_spectrum(call);
  }
  Status status = call.run(RADIDA_FIND_STRUCTURE_BY_ID);
  // The find step leaves its answer in ref_locator, which is where oldsearch_get_structure looks.
  // The status of the reading then replaces that of the finding.
  if (status == Status::Ok && request.ref_locator.number > 0)
    status = oldsearch_get_structure(call);
  if (status != Status::Ok) *call.io.structure = {};
  return status;
}

Status open_structure_file(Call& call) {
  auto& slots = call.state.slots;
  auto* const slot = std::ranges::find_if(
      slots, [](const radida_file_slot& each) { return each.file == nullptr; });
  // With all slots taken nothing is run, and the host sees the same OpenFailed as for a file that
  // would not open.
  if (slot == slots.end()) return Status::OpenFailed;
  call.request.numbers = &*slot;
  if (run_with_text(call) != Status::Ok) return Status::OpenFailed;
  // Slot 0 becomes handle -1 and slot 3 becomes -4. No slot has handle 0, which is why closing can
  // use it for "no file".
  call.io.file_handle = -1 - static_cast<std::int32_t>(slot - slots.begin());
  return Status::Ok;
}

Status close_structure_file(Call& call) {
  call.request.numbers = call.state.open_slot(call.io.file_handle);
  // The handle is reset only on success, so after a failure the host still holds the old one.
  if (call.run() != Status::Ok) return Status::BadArgument;
  call.io.file_handle = 0;
  return Status::Ok;
}

Status list_structures(Call& call) {
  radida_structure_search_block& block = *call.io.structure_search;
  Request& request = call.request;
  request.numbers = call.state.open_slot(call.io.file_handle);
  // A file takes the place of the selected libraries: the count drops to 0 and the first kind
  // carries the mark for a slot file.
  if (request.numbers != nullptr) {
    request.library_count = 0;
    request.library_kinds[0] = RADIDA_IN_SLOT_FILE;
  }
  request.ref_locator.library = RADIDA_NO_LIBRARY;
  // The request's text holds the starting position here. It must be read before set_text below
  // replaces it with the text to search for.
  request.work.words.position = leading_unsigned(call.text());
  request.capacity = std::min({block.capacity, kMaxLocators});
  request.scores = reinterpret_cast<std::int32_t*>(block.numbers);
  request.out_text = block.names;
  request.entry_size = saturate<std::int32_t>(block.entry_size);
  // Multiplied in 64 bits and then limited: 100,000 bytes by 50,000 entries is 5,000,000,000,
  // which is passed on as 2,147,483,647 instead of wrapping.
  request.out_size = saturate<std::int32_t>(std::uint64_t{block.entry_size} * block.capacity);
  call.set_text(text_or_empty(block.text));
  const std::span<const StructureRef> found = call.attach_structure_refs();

  const Status status = call.run();
  // A failed run gives a count of 0, so the copy below then takes nothing from the list.
  block.count = status == Status::Ok ? static_cast<std::uint32_t>(request.count) : 0;
  if (block.locators != nullptr) std::ranges::copy(found.first(block.count), block.locators);
  return status;
}

Status transfer_structure(Call& call) {
  Request& request = call.request;
  // The size of the literal is 3: two quotes and the terminating null. In a text field of 256
  // bytes, a name could thus keep 253 characters.
  constexpr std::size_t kMaxNameLength = sizeof request.text - sizeof "\"\"";
  const std::string_view text = call.text();
  call.set_text(text.starts_with('"') ? text
                                      : '"' + std::string(text.substr(0, kMaxNameLength)) + '"');

  // A structure in hand is taken from the request itself. Without one, the record block must name
  // a structure in a user library; any other library is refused before the run.
  if (call.io.structure != nullptr) {
    request.ref_locator.kind = RADIDA_STORE_REQUEST;
    request.structure = call.io.structure;
  } else {
    request.ref_locator = call.io.record->structure_ref;
    request.ref_locator.kind = RADIDA_STORE_LIBRARY;
    if (call.state.kind_of(request.ref_locator.library) != LibraryKind::User) {
      return Status::BadArgument;
    }
  }
  return call.run();
}

Status perceive_structure(Call& call) {
  // Only the bits matter here, so a text of "-1" sets every option.
  call.request.option_word = static_cast<std::uint32_t>(leading_int(call.text()));
  call.request.structure = call.io.structure;
  return call.run();
}

Status structure_inchikey(Call& call) {
  radida_record_block& record = *call.io.record;
  SpectrumRecord& spectrum = call.attach_query();
  spectrum.structure = *call.io.structure;
  // The query works on the host's own tag buffer, so after the run only the new count has to be
  // handed back.
  spectrum.tags = record.tags;
  spectrum.tags_capacity = saturate<std::int32_t>(record.tags_capacity);
  spectrum.tags_count = saturate<std::int32_t>(record.tags_count);
  if (call.io.hit_list != nullptr) call.request.scores = call.io.hit_list->scores;

  if (const Status status = call.run(); status != Status::Ok) return status;
  record.tags_count = static_cast<std::uint32_t>(spectrum.tags_count);
  copy_bounded(record.formula, field_text(spectrum.formula));
  return Status::Ok;
}

}  // namespace radida::api::legacy
