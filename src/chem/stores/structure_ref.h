// Structure references: which store holds a structure, and where.
#pragma once

#include <cstdint>

#include "storage/spectrum/record.h"

namespace radida::chem {

/// A reference from a host may hold any other value.
enum class StoreKind : std::uint8_t {
  Main = RADIDA_STORE_MAIN,
  Temporary = RADIDA_STORE_TEMPORARY,
  Library = RADIDA_STORE_LIBRARY,
  User = RADIDA_STORE_USER,
  Slot = RADIDA_STORE_SLOT,
  Request = RADIDA_STORE_REQUEST,
};

/// In an SD file: the offset of an entry's first line plus one, so that 0 can mean none.
using EntryNumber = std::int32_t;

inline constexpr EntryNumber kFirstEntry = 1;

/// Where an entry stands in its store.
struct StorePosition {
  EntryNumber number = kFirstEntry;
  std::uint32_t ordinal = 1;  ///< the first entry's is 1
};

constexpr StoreKind store_kind(StructureRef ref) { return static_cast<StoreKind>(ref.kind); }

constexpr bool is_sd_store(StoreKind kind) {
  return kind == StoreKind::Temporary || kind == StoreKind::Library || kind == StoreKind::User ||
         kind == StoreKind::Slot;
}

/// One store of structures.
struct Store {
  StoreKind kind = StoreKind::User;
  int library = 0;  ///< counts only for StoreKind::Library

  static constexpr Store of(StructureRef ref) { return {store_kind(ref), ref.library}; }

  /// Stores that belong to no library have a marker in the reference's library byte.
  constexpr StructureRef ref(EntryNumber number) const {
    return {number, static_cast<std::uint8_t>(kind), library_byte()};
  }

  friend constexpr bool operator==(Store a, Store b) {
    return a.kind == b.kind && (a.kind != StoreKind::Library || a.library == b.library);
  }

 private:
  constexpr std::uint8_t library_byte() const {
    constexpr std::uint8_t kTemporaryMarker = 0x99;
    constexpr std::uint8_t kSlotMarker = 0x9A;
    constexpr std::uint8_t kUserMarker = 0x9B;
    if (kind == StoreKind::Temporary) return kTemporaryMarker;
    if (kind == StoreKind::Slot) return kSlotMarker;
    return kind == StoreKind::User ? kUserMarker : static_cast<std::uint8_t>(library);
  }
};

}  // namespace radida::chem
