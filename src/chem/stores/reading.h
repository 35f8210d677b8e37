// Reading a structure, or only its name, from an SD store.
#pragma once

#include <cstdint>

#include "chem/stores/structure_stores.h"

namespace radida::chem {

/// Gives the entry's length in bytes; with a negated number, that of its molfile alone. After a
/// failure the record is all zero.
ReadResult<std::uint32_t> read_structure_by_ref(const LibrarySet& libraries, StructureRef ref,
                                                SlotFile* slot, StructureRecord& structure);

/// From any SD store but a host's file.
ReadResult<EntryName> read_structure_name(const LibrarySet& libraries, StructureRef ref);

/// The record by which an entry is told from others when it is stored or sought. An entry with more
/// bonds than a record has points is kept as text alone: its record is empty, and so like no other.
ReadError comparable_structure(const SdEntry& entry, StructureRecord& structure);

}  // namespace radida::chem
