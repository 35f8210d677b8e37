// Finding the entry of a store that has a given name and structure.
#include "chem/stores/identical.h"

#include "chem/stores/library_index.h"
#include "chem/stores/open_store.h"
#include "chem/stores/reading.h"
#include "chem/structure/record.h"

namespace radida::chem {
namespace {

// Running out of entries is the normal end of a search; any other error means that the store could
// not be read through.
Status search_end(ReadError error) {
  return error == ReadError::NoEntry ? Status::NotFound : Status::Failed;
}

// NotFound only says that this entry differs, and tells the callers to go on with the next one.
Result<FoundEntry> compare(const SdEntry& entry, StorePosition position,
                           const StructureRecord& sought) {
  StructureRecord stored;
  if (comparable_structure(entry, stored) != ReadError::None) return Status::Failed;
  if (!are_identical(stored, sought)) return Status::NotFound;
  return FoundEntry{position, entry.length()};
}

Result<FoundEntry> find_by_name_index(LibrarySet& libraries, int library, SdFile& file,
                                      const SoughtStructure& sought) {
  const auto candidates = entries_named_like(libraries, library, sought.display_name);
  if (!candidates) return candidates.error();
  // The candidates agree with the sought name in its CRC, which other names can share, so the
  // structure decides.
  for (const StorePosition position : *candidates) {
    const ReadResult<SdEntry> entry = file.read(position.number);
    if (!entry) return search_end(entry.error());
    const Result<FoundEntry> found = compare(*entry, position, sought.structure);
    // Lets a match through as well as a failure; both end the search.
    if (found.error() != Status::NotFound) return found;
  }
  return Status::NotFound;
}

Result<FoundEntry> find_by_scan(StoreScan scan, std::string_view name_prefix,
                                const SoughtStructure& sought) {
  while (true) {
    // Taken before next(), which moves the scan on. Afterwards the ordinal would be one too high
    // for the default name and the result.
    const StorePosition position = scan.position();
    const ReadResult<SdEntry> entry = scan.next();
    if (!entry) return search_end(entry.error());
    const EntryName name = entry->name.or_default(name_prefix, position.ordinal);
    // Names are compared first, so a structure is decoded only for an entry whose name fits. An
    // unnamed fifth entry is found as "Lib #5." if the prefix is "Lib".
    if (name.text(NameForm::Display) != sought.display_name) continue;
    const Result<FoundEntry> found = compare(*entry, position, sought.structure);
    if (found.error() != Status::NotFound) return found;
  }
}

}  // namespace

Result<FoundEntry> find_identical_structure(LibrarySet& libraries, Store store, SlotFile* slot,
                                            const SoughtStructure& sought, IndexUpkeep upkeep,
                                            const ProgressChannel& progress) {
  ReadResult<OpenStore> opened = OpenStore::open(libraries, store, slot);
  if (!opened) return Status::Failed;
  // A library is searched through its name index, where upkeep and progress play no part.
  if (store.kind == StoreKind::Library) {
    return find_by_name_index(libraries, store.library, opened->file(), sought);
  }

  std::optional<OffsetIndex> index;
  if (upkeep == IndexUpkeep::Extend) {
    index = opened->open_index();
    if (!index) return Status::Failed;
  }
  const Result<FoundEntry> found =
      find_by_scan(StoreScan(opened->file(), {}, index ? &*index : nullptr, progress),
                   opened->name_prefix(), sought);
  // Saved whether or not the scan found anything, so that the entries it passed stay indexed. A
  // failed save outweighs a match.
  if (index && !index->save()) return Status::Failed;
  return found;
}

}  // namespace radida::chem
