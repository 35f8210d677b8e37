// Made-up spectra that reach every file of a user library, and all the ways to ask for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/molfiles.h"
#include "support/user_library.h"

namespace radida::test {

/// Any two differ in every key and text, but share some peaks and thus some ID lists.
struct Specimen {
  std::uint32_t id;
  std::uint32_t version = 0;  ///< 0 or 1

  std::uint32_t serial() const { return 2 * id + version; }
  NewSpectrum fields() const;
  Sketch sketch() const;
  /// With its ID, but without its structure.
  OwnedSpectrum spectrum() const;
};

// All of these work on the host's first library. Those that change it give the result code.

/// Copies the structure from the host's memory to a store, named as RADIDA_TRANSFER_STRUCTURE does.
std::int32_t transfer_structure(const Host& host, Specimen specimen, std::string_view target,
                                StructureRef& ref);
/// Gives the spectrum as a host has it after drawing its structure: that is in the temporary store.
OwnedSpectrum drawn_spectrum(const Host& host, Specimen specimen);
/// The same, as an edited version of the stored spectrum with that ID.
OwnedSpectrum edited_spectrum(const Host& host, Specimen specimen);

std::int32_t add(const Host& host, Specimen specimen);
std::int32_t replace_by(const Host& host, Specimen specimen);
std::int32_t remove(const Host& host, Specimen specimen);

/// 0 when the library is empty.
std::uint32_t highest_id(const Host& host);
bool has_id(const Host& host, std::uint32_t id);
bool is_structure_of(const Host& host, Specimen specimen, StructureRef ref);
/// Whether a listing of the library's structures has it.
bool is_structure_listed(const Host& host, Specimen specimen);

using Faults = std::vector<std::string>;

/// The parts of the specimen that do not come back as they were stored.
Faults misread_parts(const Host& host, Specimen specimen);
/// Those, and the lookups and searches that miss it.
Faults faults_of(const Host& host, Specimen specimen);

}  // namespace radida::test
