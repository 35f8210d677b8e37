// Putting a structure into a store.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "chem/stores/structure_stores.h"

namespace radida::chem {

/// Where a structure is taken from.
struct StructureSource {
  StructureRef ref{};
  SlotFile* slot = nullptr;                    ///< for StoreKind::Slot
  const StructureRecord* structure = nullptr;  ///< for StoreKind::Request
  /// A name, then optionally a CR and a comment, in place of the entry's own.
  std::optional<std::string_view> name_text{};

  /// Whether it names a structure that could be copied: one in memory or in an SD store.
  bool has_structure() const;
};

/// Appends the structure to a library's, the user's or the temporary store, which then holds
/// nothing else, and gives its entry. Where the store has the same structure under that name,
/// nothing is written. A failure gives nothing and leaves no part of an entry behind.
std::optional<EntryNumber> copy_structure_to_store(StructureStores& stores,
                                                   const StructureSource& source, Store target);

/// Copies the structure, unless there is none or it is in that store already, and gives the
/// reference that names it afterwards. StoreKind::Slot stands for the SD file at `path`, which is
/// created if need be. BadTarget without such a path or user library; NotDone when the copy fails.
Result<StructureRef> transfer_structure_ref(StructureStores& stores, const StructureSource& source,
                                            Store target, std::string_view path = {});

/// Makes an entry of the host's file the only one of the temporary store, and gives the length of
/// its molfile. The entry is named by its number or, when that is 0, by its ordinal. One without a
/// name takes `name_text`, or else a default name.
std::optional<std::uint32_t> copy_entry_to_temp_store(StructureStores& stores, SlotFile& slot,
                                                      StorePosition position,
                                                      std::string_view name_text);

/// What a spectrum's reference becomes when its structure could not be stored.
StructureRef lost_structure_ref(const LibrarySet& libraries);

}  // namespace radida::chem
