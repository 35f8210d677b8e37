// Search codes that open, write and remove the files in which structures are stored.
#include "search_api/codes/structure_files.h"

#include <optional>
#include <string>

#include "base/numbers.h"
#include "chem/stores/library_index.h"
#include "chem/stores/store_files.h"
#include "chem/stores/storing.h"
#include "platform/path.h"
#include "storage/library/set/writer_lock.h"

namespace radida::api {
namespace {

using chem::StoreFile;
using chem::StoreKind;

// This group of codes reads numbers as a file slot. The result is null when the host gave none, so
// callers test it before they write through it.
radida_file_slot* host_slot(const Request& request) {
  return static_cast<radida_file_slot*>(request.numbers);
}

// A parsed transfer text. Both views point into the request's text and hold only while that stays
// unchanged. The path is set for a slot target alone; a missing name differs from an empty one.
struct Transfer {
  chem::Store target;
  std::string_view path{};
  std::optional<std::string_view> name_text{};
};

// Numbers from 0 up are library indexes. Of the negative ones, RADIDA_TO_TEMPORARY_STORE picks the
// temporary store and all the rest the user store.
chem::Store numbered_store(std::int32_t number) {
  if (number >= 0) return {StoreKind::Library, number};
  return {number == RADIDA_TO_TEMPORARY_STORE ? StoreKind::Temporary : StoreKind::User};
}

// Takes the target off the front, then looks for a name in what is left. For "a.sdf" "Benzene",
// with the quotes, the path is a.sdf and the rest has its quotes at 1 and 9, so the name is the 7
// characters from 2 on.
std::optional<Transfer> parse_transfer(std::string_view text) {
  Transfer transfer;
  // The search starts at 1 to pass over the opening quote. A quote that is never closed makes no
  // path, and the text is then tried as a number.
  if (const std::size_t close = text.find('"', 1); text.starts_with('"') && close != kNotFound) {
    transfer = {{StoreKind::Slot}, text.substr(1, close - 1)};
    text.remove_prefix(close + 1);
  } else if (const std::optional<std::int32_t> number = take_int(text)) {
    transfer.target = numbered_store(*number);
  } else {
    return std::nullopt;
  }
  // With no quote or just one, both searches give the same position and the name stays unset.
  // Searching from the end for the last quote lets a name contain quotes itself.
  if (const std::size_t first = text.find('"'), last = text.rfind('"'); first != last) {
    transfer.name_text = text.substr(first + 1, last - first - 1);
  }
  return transfer;
}

// Here the reference's number selects a file, not an entry. Slots are refused, so
// delete_store_file cannot remove a file that the host opened through a slot.
std::optional<StoreFile> named_store_file(StructureRef ref) {
  const StoreKind kind = chem::store_kind(ref);
  if (!chem::is_sd_store(kind) || kind == StoreKind::Slot) return std::nullopt;
  switch (ref.number) {
    case RADIDA_STORE_ENTRIES:
      return StoreFile::Entries;
    case RADIDA_STORE_OFFSET_INDEX:
      return StoreFile::Offsets;
    case RADIDA_STORE_NAME_INDEX:
      return StoreFile::NameIndex;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The pointer in the host's slot serves as a key: it has to be found among the engine's open slots
// before the file behind it is used.
chem::SlotFile* slot_file(Engine& engine, const Request& request) {
  const radida_file_slot* slot = host_slot(request);
  return slot == nullptr ? nullptr : engine.structures.slots.find(slot->file);
}

void fill_slot(const Request& request, chem::SlotFile& file) {
  radida_file_slot& slot = *host_slot(request);
  // Replaces the whole slot, so fields not named here are reset. The index_file pointer leads into
  // the SlotFile and is good only as long as that object lives.
  slot = {.file = &file, .index_file = file.index_path.empty() ? nullptr : &file.index_path};
  copy_bounded(slot.index_name, platform::file_name_of(file.index_path));
  copy_bounded(slot.name, file.display_name);
}

void return_structure_ref(Request& request, StructureRef ref) {
  request.ref_locator = ref;
  if (request.spectrum != nullptr) request.spectrum->structure_ref = ref;
}

Status open_structure_slot(Engine& engine, Request& request) {
  const std::string_view given = request_text(request);
  if (given.empty() || host_slot(request) == nullptr) return Status::NotDone;
  *host_slot(request) = {};
  // A copy and not a view, because the request's text, which "given" looks into, may be
  // overwritten below. Without a short form the path is used as given.
  const std::string path = platform::short_path(given).value_or(std::string(given));
  chem::SlotFile* file = engine.structures.slots.open(path);
  if (file == nullptr) return Status::NotDone;
  // The host gets back the path under which the file was really opened, if it differs from its
  // own.
  if (path != given) copy_bounded(request.text, path);
  fill_slot(request, *file);
  return Status::Ok;
}

Status close_structure_slot(Engine& engine, Request& request) {
  // Looked up before the slot is emptied, since the lookup reads the slot. The slot is emptied
  // even when its file is unknown, and the call then returns NotDone.
  const chem::SlotFile* file = slot_file(engine, request);
  if (host_slot(request) != nullptr) *host_slot(request) = {};
  return file != nullptr && engine.structures.slots.close(*file) ? Status::Ok : Status::NotDone;
}

Status transfer_structure(Engine& engine, Request& request) {
  const std::optional<Transfer> transfer = parse_transfer(request_text(request));
  if (!transfer) return Status::NotDone;
  // The request's slot can only be the source. A slot target is named by the quoted path instead.
  const bool from_slot = chem::store_kind(request.ref_locator) == StoreKind::Slot;
  const chem::StructureSource source{request.ref_locator,
                                     from_slot ? slot_file(engine, request) : nullptr,
                                     request.structure, transfer->name_text};
  // A copy into a library's own store is an edit of that library.
  const bool to_library = transfer->target.kind == StoreKind::Library;
  // For a target outside the libraries the index is -1. The lock is held until the function
  // returns, so it covers the whole copy.
  const auto lock = lock_for_writing(engine.libraries, to_library ? transfer->target.library : -1);
  if (!lock) return Status::NotDone;
  const Result<StructureRef> ref =
      chem::transfer_structure_ref(engine.structures, source, transfer->target, transfer->path);
  // The request's references change only on success; after a failure they still name the source.
  if (ref) return_structure_ref(request, *ref);
  return ref.error();
}

Status copy_to_temporary_store(Engine& engine, Request& request) {
  chem::SlotFile* file = slot_file(engine, request);
  if (file == nullptr) return Status::NotDone;
  // The entry is given by number and ordinal together, the ordinal coming from
  // work.words.position.
  const std::optional<std::uint32_t> length = chem::copy_entry_to_temp_store(
      engine.structures, *file, {request.ref_locator.number, request.work.words.position},
      request_text(request));
  if (!length) return Status::NotDone;
  // The reference now names the first entry of the temporary store, no longer the source, so a
  // repeated call needs the old reference put back.
  request.ref_locator = chem::Store{StoreKind::Temporary}.ref(chem::kFirstEntry);
  request.work.words.offset = *length;
  return Status::Ok;
}

Status delete_store_file(Engine& engine, Request& request) {
  // Failed means that the reference names no such file; NotDone means that the lock or the removal
  // did not succeed.
  const std::optional<StoreFile> file = named_store_file(request.ref_locator);
  if (!file) return Status::Failed;
  const auto store = chem::Store::of(request.ref_locator);
  // Removing a file of a library's own store is an edit of that library.
  const auto lock =
      lock_for_writing(engine.libraries, store.kind == StoreKind::Library ? store.library : -1);
  if (!lock) return Status::NotDone;
  return chem::delete_structure_file(engine.libraries, store, *file) ? Status::Ok : Status::NotDone;
}

Status store_file_path(Engine& engine, Request& request) {
  const std::optional<StoreFile> file = named_store_file(request.ref_locator);
  if (!file) return Status::Failed;
  const auto store = chem::Store::of(request.ref_locator);
  const std::optional<std::string> path = chem::structure_file_path(engine.libraries, store, *file);
  // A store without a path gives an empty text and still Ok, so the host has to look at the text.
  copy_bounded(request.text, path ? platform::host_file_path(*path) : "");
  return Status::Ok;
}

Status build_structure_indexes(Engine& engine, Request& request) {
  // Closing also renews the caches tied to the libraries. It is done again after the build,
  // successful or not, so that later codes reopen the files and keep nothing from before or during
  // it.
  engine.close_files();
  const bool written =
      chem::build_selected_structure_indexes(engine.libraries, progress_channel(engine, request));
  engine.close_files();
  return written ? Status::Ok : Status::LibraryUnusable;
}

}  // namespace radida::api
