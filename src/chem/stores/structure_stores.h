// The way to all stored structures. See docs/formats/structure-stores.md.
#pragma once

#include <string_view>

#include "chem/main_structures/struct_db.h"
#include "chem/stores/slot_files.h"
#include "chem/stores/structure_ref.h"
#include "storage/library/set/library_set.h"

namespace radida::chem {

/// Holds the structure files that stay open between calls. All others are opened as needed.
struct StructureStores {
  /// The set must outlive the stores.
  explicit StructureStores(LibrarySet& set) : libraries(set), main(set) {}

  LibrarySet& libraries;
  StructDb main;
  SlotFiles slots;
};

}  // namespace radida::chem
