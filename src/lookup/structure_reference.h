// Finding where the structure of a spectrum is stored.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/status.h"
#include "storage/library/set/library_set.h"

namespace radida::lookup {

/// What is known of a spectrum. 0 stands for unknown, except in `library`.
struct SpectrumClues {
  std::uint32_t id = 0;
  int library = -1;
  std::uint32_t position = 0;  ///< of its data record
  std::int32_t cas = 0;        ///< without a CAS number, minus the catalogue number
};

/// The key under which the main library files the structure of a compound.
constexpr std::int32_t cas_or_catalogue_key(std::int32_t cas, std::uint32_t library_number) {
  return cas != 0 ? cas : static_cast<std::int32_t>(0U - library_number);
}

/// Of a spectrum that was read through its locator.
SpectrumClues clues_of(const SpectrumRecord& spectrum, const LibrarySet& libraries);

/// Makes `ref` name the structure, unless it already does. A main library's spectrum is sought by
/// its ID, a user library's by the number in its record, and failing that, any by its CAS number in
/// the first main library.
///
/// Where there is no structure, `ref` is cleared. The answer is then NotFound if `formula` has been
/// given the spectrum's formula, else NotRead.
Status resolve_structure_reference(LibrarySet& libraries, const SpectrumClues& clues,
                                   StructureRef& ref, std::span<char> formula = {});

/// Turns a main library's reference that holds a spectrum ID into one that holds the structure's
/// position; NotFound if there is none. Other references are left alone.
Status resolve_main_id_locator(LibrarySet& libraries, StructureRef& ref);

/// In the first main library. `cas` may be minus a catalogue number.
std::optional<StructureRef> find_structure_by_cas(LibrarySet& libraries, std::int32_t cas);

}  // namespace radida::lookup
