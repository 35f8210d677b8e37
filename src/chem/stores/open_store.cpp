// An SD store, opened for the length of one operation.
#include "chem/stores/open_store.h"

#include <fmt/format.h>

#include "chem/stores/store_files.h"

namespace radida::chem {

// Joins a store's SD file with its offset index and walks the entries in file order. A slot's file
// stays with its owner and is only pointed to, while any other is opened here and closed with the
// OpenStore. StoreScan starts at a known position and finds each following entry from the one just
// read, feeding the index as it goes.
ReadResult<OpenStore> OpenStore::open(const LibrarySet& libraries, Store store, SlotFile* slot) {
  OpenStore opened(libraries, store);
  if (store.kind == StoreKind::Slot) {
    if (slot == nullptr) return ReadError::BadReference;
    opened.slot_ = slot;
    return opened;
  }
  if (!is_sd_store(store.kind)) return ReadError::BadReference;
  opened.own_file_ = SdFile::open(structure_file_path(libraries, store, StoreFile::Entries));
  if (!opened.own_file_) return ReadError::NoStore;
  return opened;
}

std::string_view OpenStore::name_prefix() const {
  if (slot_ != nullptr) return slot_->display_name;
  return store_.kind == StoreKind::User ? "UserTempLib" : "";
}

std::optional<OffsetIndex> OpenStore::open_index() {
  using enum platform::OpenMode;
  std::optional<std::string> path = structure_file_path(libraries_, store_, StoreFile::Offsets);
  if (slot_ != nullptr) {
    path = slot_->index_path.empty() ? free_slot_index_path(libraries_) : slot_->index_path;
  }
  auto index = OffsetIndex::open(path, store_.kind == StoreKind::Library ? Read : UpdateOrCreate);
  // Remembered only once the index is open, so that later operations use the same file and closing
  // the slot removes it.
  if (index && slot_ != nullptr) slot_->index_path = *path;
  if (!index || !index->is_cut_short()) return index;
  // Lets go of the old file before the same path is created again.
  index.reset();
  return store_.kind == StoreKind::User ? OffsetIndex::open(path, Create) : std::nullopt;
}

ReadResult<SdEntry> StoreScan::next() {
  constexpr std::uint32_t kEntriesPerReport = 100;
  ReadResult<SdEntry> entry = file_.read(position_.number);
  if (!entry) return entry;
  // Noted before the position moves on, and only after a good read. A failure leaves the position
  // at the entry that could not be read.
  if (index_ != nullptr) index_->add(position_);
  if (position_.ordinal % kEntriesPerReport == 0) {
    send_progress(progress_, 0, fmt::format("SCANNED {} STRUCTURES", position_.ordinal),
                  Report::Now);
  }
  position_ = {entry->next, position_.ordinal + 1};
  return entry;
}

ReadError StoreScan::skip_to(StorePosition goal) {
  // A coordinate of 0 in the goal is met from the outset, so a goal may give just one of the two.
  // The number may be overshot, which callers must check.
  while (position_.number < goal.number || position_.ordinal < goal.ordinal) {
    if (const ReadResult<SdEntry> entry = next(); !entry) return entry.error();
  }
  return ReadError::None;
}

}  // namespace radida::chem
