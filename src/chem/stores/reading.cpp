// Reading a structure, or only its name, from an SD store.
#include "chem/stores/reading.h"

#include <cstdlib>

#include "base/numbers.h"
#include "chem/molfile/to_structure.h"
#include "chem/stores/open_store.h"
#include "chem/structure/record.h"

namespace radida::chem {

// Opens a store for a single read and turns the entry into a structure record or a name. The
// record is cleared first, so that a failure to open or read cannot leave old data in it. The sign
// of the number only chooses the length returned: 101 and -101 read the same entry.
ReadResult<std::uint32_t> read_structure_by_ref(const LibrarySet& libraries, StructureRef ref,
                                                SlotFile* slot, StructureRecord& structure) {
  structure = {};
  ReadResult<OpenStore> store = OpenStore::open(libraries, Store::of(ref), slot);
  if (!store) return store.error();
  // Widened to 64 bits first, because the lowest 32-bit value has no positive counterpart.
  const auto entry = store->file().read(saturate<EntryNumber>(std::abs(std::int64_t{ref.number})));
  if (!entry) return entry.error();
  const ReadError error = molfile_to_structure_record(entry->molfile, structure);
  if (error != ReadError::None) return error;
  return ref.number < 0 ? entry->molfile_length() : entry->length();
}

ReadResult<EntryName> read_structure_name(const LibrarySet& libraries, StructureRef ref) {
  if (ref.number < kFirstEntry) return ReadError::BadReference;
  // Without a slot, a reference to a host's file comes back as BadReference.
  ReadResult<OpenStore> store = OpenStore::open(libraries, Store::of(ref), nullptr);
  if (!store) return store.error();
  const ReadResult<SdEntry> entry = store->file().read(ref.number);
  if (entry) return entry->name;
  // Lets callers tell a name that was asked for at the end of the store from other failures.
  return entry.error() == ReadError::NoEntry ? ReadError::NoEntryToName : entry.error();
}

ReadError comparable_structure(const SdEntry& entry, StructureRecord& structure) {
  const ReadError error = molfile_to_structure_record(entry.molfile, structure);
  // With that many bonds any conversion error is dropped, so the entry can still be stored.
  return entry.molfile.bonds.size() > kMaxPoints ? ReadError::None : error;
}

}  // namespace radida::chem
