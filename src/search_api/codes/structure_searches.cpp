// Search codes that look through a store of structures by name.
#include "search_api/codes/structure_searches.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "chem/stores/identical.h"
#include "chem/stores/listing.h"
#include "chem/stores/reading.h"
#include "chem/structure/record.h"
#include "search_api/codes/structure_files.h"

namespace radida::api {
namespace {

using chem::StoreKind;

/// Whether the request has an open slot if the store needs one, and no slot otherwise.
bool slot_suits(Engine& engine, const Request& request, StoreKind kind) {
  return kind == StoreKind::Slot ? slot_file(engine, request) != nullptr
                                 : request.numbers == nullptr;
}

/// The store that the request's list of libraries stands for.
std::optional<chem::Store> selected_store(Engine& engine, const Request& request) {
  // Read even when library_count is 0: the first kind then carries the scope, which can name the
  // user store or the slot.
  const std::uint8_t scope = request.library_kinds[0];
  const int library = request.library_indexes[0];
  const LibraryKind kind = engine.libraries.kind_of(library);
  std::optional<chem::Store> store;
  if (request.library_count == 0 && scope == RADIDA_IN_USER_STRUCTURES) store = {StoreKind::User};
  if (request.library_count == 0 && scope == RADIDA_IN_SLOT_FILE) store = {StoreKind::Slot};
  // The kind given by the host must equal the library's real kind. In the dispatcher,
  // select_from_request has by then turned RADIDA_USER_LIBRARY into the wide kind where needed.
  // With two or more libraries no store is chosen.
  if (request.library_count == 1 && is_user_library(kind) && kind == LibraryKind{scope}) {
    store = {StoreKind::Library, library};
  }
  return store && slot_suits(engine, request, store->kind) ? store : std::nullopt;
}

/// The store of a listing that goes on at ref_locator.
std::optional<chem::Store> continued_store(Engine& engine, const Request& request) {
  const auto store = chem::Store::of(request.ref_locator);
  // The temporary store cannot be listed, nor can a library that is not a user library.
  const bool listable = store.kind == StoreKind::Library
                            ? is_user_library(engine.libraries.kind_of(store.library))
                            : store.kind == StoreKind::User || store.kind == StoreKind::Slot;
  // To go on by reference, the number alone says where: the ordinal and the library count must
  // both be 0.
  const bool valid = request.ref_locator.number > 0 && request.work.words.position == 0 &&
                     request.library_count == 0 && slot_suits(engine, request, store.kind);
  return listable && valid ? std::optional(store) : std::nullopt;
}

/// The reference's kind and the scope can each name a store outside the libraries, which then wins.
std::optional<chem::Store> listed_store(Engine& engine, const Request& request) {
  // A listing starts from a reference or from an ordinal, never both. Number 7 with position 0
  // goes on at entry 7; number 0 with position 1 starts at ordinal 1 of the selected store. Both
  // zero or both set gives no store.
  const bool continued = request.ref_locator.number != 0;
  const auto store = continued ? continued_store(engine, request) : selected_store(engine, request);
  if (!store || (!continued && request.work.words.position == 0)) return std::nullopt;

  const StoreKind kind = chem::store_kind(request.ref_locator);
  const std::uint8_t scope = request.library_kinds[0];
  if (kind == StoreKind::Slot || scope == RADIDA_IN_SLOT_FILE) return {{StoreKind::Slot}};
  if (kind == StoreKind::User || scope == RADIDA_IN_USER_STRUCTURES) return {{StoreKind::User}};
  return store;
}

// Bytes for one name: the sign of entry_size is dropped here, so -80 and 80 both give 80, while
// name_form gets the signed value. Widening to 64 bits first keeps abs defined for the most
// negative value.
std::size_t name_size(const Request& request) {
  return static_cast<std::size_t>(std::abs(std::int64_t{request.entry_size}));
}

/// The host's arrays for one page. Any of them may be missing.
class PageBuffers {
 public:
  // A negative capacity counts as 0. The arrays are measured with capacity_, which works because
  // that member is declared, and so initialised, before them.
  explicit PageBuffers(const Request& request)
      : capacity_(std::max(static_cast<std::int32_t>(request.capacity), 0)),
        refs_(buffer_of(request.locators2, capacity_)),
        ordinals_(buffer_of(request.scores, capacity_)),
        names_(buffer_of(request.out_text, static_cast<std::int32_t>(request.out_size))),
        name_size_(name_size(request)) {}

  /// The last name may have only part of a slot.
  std::size_t size() const {
    // Rounds up: 200 bytes with names of 80 give (200 + 79) / 80 = 3 names, the third with 40
    // bytes. A name size of 0 is caught first, as it would divide by zero.
    const std::size_t names = name_size_ == 0 ? 0 : (names_.size() + name_size_ - 1) / name_size_;
    // The longer of the arrays sets the page size, so put has to check each array for itself.
    return std::max<std::size_t>(capacity_, names);
  }

  // Wipes the arrays in full, so that places beyond the last entry of a short page hold no
  // leftovers.
  void clear() {
    std::ranges::fill(refs_, StructureRef{});
    std::ranges::fill(ordinals_, 0);
    std::ranges::fill(names_, '\0');
  }

  // An entry past the end of one array is left out there but still goes into the others.
  void put(std::size_t index, chem::Store store, const chem::ListedEntry& entry) {
    if (index < refs_.size()) refs_[index] = store.ref(entry.position.number);
    if (index < ordinals_.size()) {
      ordinals_[index] = static_cast<std::int32_t>(entry.position.ordinal);
    }
    if (const std::size_t start = index * name_size_; start < names_.size()) {
      // The last name is cut to what remains: at index 2 with names of 80 in 200 bytes, start is
      // 160 and 40 bytes are left.
      copy_bounded(names_.subspan(start, std::min(name_size_, names_.size() - start)), entry.name);
    }
  }

 private:
  std::int32_t capacity_;
  std::span<StructureRef> refs_;
  std::span<std::int32_t> ordinals_;
  std::span<char> names_;
  std::size_t name_size_;
};

}  // namespace

Status find_identical(Engine& engine, Request& request) {
  const std::optional<chem::Store> store = selected_store(engine, request);
  // Outside the libraries the first library index has no meaning and must be 0.
  if (!store || (request.library_count == 0 && request.library_indexes[0] != 0)) {
    return Status::Failed;
  }
  if (request_text(request).empty() || request.structure == nullptr ||
      !chem::has_points(*request.structure)) {
    return Status::Failed;
  }

  // Null for every store but a slot, because slot_suits has already refused a request whose
  // numbers is set for another kind.
  chem::SlotFile* slot = slot_file(engine, request);
  const Result<chem::FoundEntry> found = chem::find_identical_structure(
      engine.libraries, *store, slot, {request_text(request), *request.structure},
      chem::IndexUpkeep::Extend, progress_channel(engine, request));
  // Done before the result is examined, so the host's slot is up to date even when nothing was
  // found.
  if (slot != nullptr) fill_slot(request, *slot);
  if (!found) return found.error();
  request.ref_locator = store->ref(found->position.number);
  request.work.words.position = found->position.ordinal;
  request.work.words.offset = found->length;
  return Status::Ok;
}

Status list_structures(Engine& engine, Request& request) {
  // Comes before the clearing below: a request refused here leaves the host's arrays and count as
  // they were.
  const std::optional<chem::Store> store = listed_store(engine, request);
  if (!store) return Status::Failed;
  PageBuffers buffers(request);
  // From here on a failure leaves empty arrays and a count of 0.
  buffers.clear();
  request.count = 0;

  // Reads the start from ref_locator and position, which are overwritten with the next start
  // further down.
  const chem::ListingQuery query{.store = *store,
                                 .slot = slot_file(engine, request),
                                 .start = {request.ref_locator.number, request.work.words.position},
                                 .filter = request_text(request),
                                 .form = chem::name_form(request.entry_size),
                                 .page_size = buffers.size()};
  const Result<chem::Page> page =
      chem::list_structure_store(engine.libraries, query, progress_channel(engine, request));
  if (query.slot != nullptr) fill_slot(request, *query.slot);
  if (!page) return page.error();

  // The count is also the index of the entry within the page.
  for (const chem::ListedEntry& entry : page->entries) buffers.put(request.count++, *store, entry);
  // Says where the next page starts, both by reference and by ordinal. Since listed_store refuses
  // a request with both set, the host must zero one of them before it goes on. An empty page
  // zeroes both.
  request.ref_locator = page->entries.empty() ? StructureRef{} : store->ref(page->next.number);
  request.work.words.position = page->entries.empty() ? 0 : page->next.ordinal;
  return Status::Ok;
}

Status read_name_of_structure(Engine& engine, Request& request) {
  const auto name = chem::read_structure_name(engine.libraries, request.ref_locator);
  const std::size_t size = name_size(request);
  // The buffer is measured by entry_size, not by out_size as in a listing. If the name cannot be
  // read, the host gets an empty text along with the status.
  copy_bounded(buffer_of(request.out_text, static_cast<std::ptrdiff_t>(size)),
               name ? name->text(chem::name_form(request.entry_size), size) : "");
  return chem::to_status(name.error());
}

}  // namespace radida::api
