// Finding the entry of a store that has a given name and structure.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/progress.h"
#include "base/result.h"
#include "chem/stores/structure_stores.h"

namespace radida::chem {

struct SoughtStructure {
  std::string_view display_name;
  const StructureRecord& structure;
};

struct FoundEntry {
  StorePosition position;
  std::uint32_t length = 0;
};

/// Whether a scan brings the store's offset index up to the entries that it passes.
enum class IndexUpkeep : std::uint8_t { Skip, Extend };

/// NotFound, or Failed when the store or an entry on the way cannot be read. In a library only the
/// CRCs of the names are compared.
Result<FoundEntry> find_identical_structure(LibrarySet& libraries, Store store, SlotFile* slot,
                                            const SoughtStructure& sought, IndexUpkeep upkeep,
                                            const ProgressChannel& progress = {});

}  // namespace radida::chem
