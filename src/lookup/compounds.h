// From a spectrum to the entry of its compound in the compound evaluation library.
#pragma once

#include <cstdint>

#include "storage/library/set/library_set.h"

namespace radida::lookup {

enum class CompoundSearch : std::uint8_t {
  Found,         ///< the locator now names the compound's entry
  NotEvaluated,  ///< the locator has been cleared
  NoCompoundId,  ///< also when the record cannot be read; the locator is unchanged
};

CompoundSearch find_by_compound_id(LibrarySet& libraries, Locator& locator);

/// Whether the library's spectra can lead to compounds.
bool leads_to_compounds(const LibrarySet& libraries, int library);

/// Whether the user has asked, by a setting file, to see the spectra that have no compound ID.
bool keeps_spectra_without_compound(const Settings& settings);

}  // namespace radida::lookup
