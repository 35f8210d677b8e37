// Putting a structure into a store.
#include "chem/stores/storing.h"

#include <fmt/format.h>

#include <utility>

#include "base/crc32.h"
#include "base/text.h"
#include "chem/molfile/molfile_writer.h"
#include "chem/stores/identical.h"
#include "chem/stores/library_index.h"
#include "chem/stores/open_store.h"
#include "chem/stores/reading.h"
#include "chem/stores/store_files.h"
#include "chem/structure/record.h"
#include "platform/clock.h"

namespace radida::chem {
namespace {

/// A structure on its way into a store.
struct NewEntry {
  std::string text;          ///< with LF line ends
  std::string display_name;  ///< under which the store may have it already
  StructureRecord structure{};
};

std::optional<NewEntry> entry_from_record(const StructureRecord& structure, EntryName name) {
  std::string display_name = name.text(NameForm::Display);
  if (name.name.empty() && name.comment.empty()) {
    name = {"No Name", fmt::format("{} (hash={:08x})", platform::time_text(),
                                   calc_crc32(bytes_of_block(structure)))};
  }
  std::optional<std::string> text = write_structure_sd_entry(structure, name.name, name.comment);
  if (!text) return std::nullopt;
  return NewEntry{std::move(*text), std::move(display_name), structure};
}

std::optional<NewEntry> entry_from_store(const LibrarySet& libraries,
                                         const StructureSource& source) {
  ReadResult<OpenStore> store = OpenStore::open(libraries, Store::of(source.ref), source.slot);
  if (!store) return std::nullopt;
  const ReadResult<SdEntry> stored = store->file().read(source.ref.number);
  NewEntry entry;
  if (!stored || comparable_structure(*stored, entry.structure) != ReadError::None) return {};

  EntryName name = source.name_text ? EntryName::parse(*source.name_text) : stored->name;
  if (name.name.empty() && store_kind(source.ref) == StoreKind::Slot) {
    name.name = fmt::format("{} @{}.", store->name_prefix(), stored->number);
  }
  std::optional<std::string> text = store->file().copy_sd_entry(*stored, name);
  if (!text) return std::nullopt;
  entry.text = std::move(*text);
  entry.display_name = name.text(NameForm::Display);
  return entry;
}

std::optional<NewEntry> entry_from(const LibrarySet& libraries, const StructureSource& source) {
  if (!source.has_structure()) return std::nullopt;
  if (store_kind(source.ref) != StoreKind::Request) return entry_from_store(libraries, source);
  return entry_from_record(*source.structure, EntryName::parse(source.name_text.value_or("")));
}

std::optional<EntryNumber> append_entry(std::string_view path, platform::OpenMode mode,
                                        std::string_view text) {
  std::string stored;
  for (const char c : text) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  std::optional<platform::File> file = platform::File::open(path, mode);
  const std::optional<std::uint64_t> size = file ? file->size() : std::nullopt;
  if (!size || !std::in_range<EntryNumber>(*size + stored.size() + 1)) return std::nullopt;
  if (!file->append(bytes_of(stored)) || !file->close()) return std::nullopt;
  return static_cast<EntryNumber>(*size + 1);
}

std::optional<EntryNumber> append_entry(const LibrarySet& libraries, Store target,
                                        std::string_view text) {
  using enum platform::OpenMode;
  const auto path = structure_file_path(libraries, target, StoreFile::Entries);
  if (!path) return std::nullopt;
  return append_entry(*path, target.kind == StoreKind::Temporary ? Create : UpdateOrCreate, text);
}

std::optional<EntryNumber> copy_structure_to_file(const LibrarySet& libraries,
                                                  const StructureSource& source,
                                                  std::string_view path) {
  const std::optional<NewEntry> entry = entry_from(libraries, source);
  if (!entry) return std::nullopt;
  return append_entry(path, platform::OpenMode::UpdateOrCreate, entry->text);
}

std::optional<EntryNumber> number_of_ordinal(SlotFile& slot, std::uint32_t ordinal) {
  if (ordinal == 0) return std::nullopt;
  if (!slot.index_path.empty()) {
    const auto index = OffsetIndex::open(slot.index_path, platform::OpenMode::Read);
    if (const auto known = index ? index->at_ordinal(ordinal) : std::nullopt) return known->number;
  }
  StoreScan scan(slot.file, {});
  if (scan.skip_to({.ordinal = ordinal}) != ReadError::None) return std::nullopt;
  return scan.position().number;
}

/// `given` may be what a listing showed for the entry.
EntryName name_for_unnamed(const EntryName& own, std::string_view given) {
  if (contains(given, '\r')) return EntryName::parse(given);
  return EntryName::normalized(without_comment_of_default_name(given), own.comment);
}

}  // namespace

bool StructureSource::has_structure() const {
  if (store_kind(ref) == StoreKind::Request) return structure != nullptr && has_points(*structure);
  return is_sd_store(store_kind(ref)) && ref.number >= kFirstEntry;
}

std::optional<EntryNumber> copy_structure_to_store(StructureStores& stores,
                                                   const StructureSource& source, Store target) {
  LibrarySet& libraries = stores.libraries;
  const std::optional<NewEntry> entry = entry_from(libraries, source);
  if (!entry) return std::nullopt;
  if (target.kind == StoreKind::Library) {
    // The library's structure files change here, outside any edit of its spectra, and closing
    // the libraries must still put them on the disk.
    if (const Library* library = libraries.find(target.library)) {
      libraries.set_unsynced(library->folder, true);
    }
    // Entries that an earlier failed write kept out of the indexes must not be stored twice.
    build_user_structure_index(libraries, target.library);
  }
  if (target.kind != StoreKind::Temporary) {
    const Result<FoundEntry> twin = find_identical_structure(
        libraries, target, nullptr, {entry->display_name, entry->structure}, IndexUpkeep::Skip);
    if (twin) return twin->position.number;
  }

  const std::optional<EntryNumber> number = append_entry(libraries, target, entry->text);
  // The structure is stored whether or not this succeeds; the next copy or add catches up.
  if (number && target.kind == StoreKind::Library) {
    build_user_structure_index(libraries, target.library);
  }
  return number;
}

Result<StructureRef> transfer_structure_ref(StructureStores& stores, const StructureSource& source,
                                            Store target, std::string_view path) {
  const bool to_file = target.kind == StoreKind::Slot;
  const bool to_library = target.kind == StoreKind::Library;
  if (to_file && path.empty()) return Status::BadTarget;
  if (to_library && !is_user_library(stores.libraries.kind_of(target.library))) {
    return Status::BadTarget;
  }
  if (!source.has_structure() || (!to_file && Store::of(source.ref) == target)) return source.ref;

  const auto number = to_file ? copy_structure_to_file(stores.libraries, source, path)
                              : copy_structure_to_store(stores, source, target);
  if (!number) return Status::NotDone;
  StructureRef ref = target.ref(*number);
  if (!to_library) ref.library = source.ref.library;
  return ref;
}

std::optional<std::uint32_t> copy_entry_to_temp_store(StructureStores& stores, SlotFile& slot,
                                                      StorePosition position,
                                                      std::string_view name_text) {
  if (position.number == 0) position.number = number_of_ordinal(slot, position.ordinal).value_or(0);
  const ReadResult<SdEntry> entry = slot.file.read(position.number);
  StructureRecord structure;
  if (!entry || comparable_structure(*entry, structure) != ReadError::None) return std::nullopt;

  EntryName name = entry->name;
  if (name.name.empty()) {
    name = name_text.empty() ? name.or_default(slot.display_name, position.ordinal)
                             : name_for_unnamed(name, name_text);
  }
  const std::optional<std::string> text = slot.file.copy_sd_entry(*entry, name);
  if (!text || !append_entry(stores.libraries, {StoreKind::Temporary}, *text)) return std::nullopt;
  return entry->molfile_length();
}

StructureRef lost_structure_ref(const LibrarySet& libraries) {
  constexpr int kNoMainLibrary = 255;
  const Library* main = libraries.first_of_kind(LibraryKind::Main);
  return Store{StoreKind::Main, main == nullptr ? kNoMainLibrary : main->number}.ref(0);
}

}  // namespace radida::chem
