// The InChIKey of a spectrum: from its tagged field, or computed from its structure.
//
// Computing passes the molfile through "ikey_temp.mol" in the user folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chem/inchi/inchikey.h"
#include "chem/stores/structure_stores.h"

namespace radida::chem {

/// The value of an InChIKey field, provided that it has a key's length. Nothing for any other text.
std::optional<std::string_view> inchikey_in_tag(std::string_view text);

/// The first such value in the record's tag area.
std::optional<std::string_view> tagged_inchikey(const SpectrumRecord& record);

/// The key of a stored structure. Nothing when the reference names none, or one in a host's file.
std::optional<std::string> stored_structure_inchikey(StructureStores& stores, StructureRef ref);

/// The key of the structure that structure_of_spectrum() finds, whatever the tags say.
std::optional<std::string> computed_inchikey(StructureStores& stores, const SpectrumRecord& record);

/// The tagged key, or else the computed one.
std::optional<std::string> compute_spectrum_inchikey(StructureStores& stores,
                                                     const SpectrumRecord& record);

/// Gives the record the computed key as a tagged field, unless it has that already.
void update_inchikey_tag(StructureStores& stores, SpectrumRecord& record);

/// Sets the record's formula, and gives the key, from the structure that is embedded in it.
std::optional<InchiKey> compute_structure_inchikey(const StructureStores& stores,
                                                   SpectrumRecord& record);

}  // namespace radida::chem
