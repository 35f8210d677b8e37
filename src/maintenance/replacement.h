// Storing an edited version of a spectrum under its old ID.
#pragma once

#include "base/status.h"
#include "chem/stores/structure_stores.h"
#include "maintenance/edit/preparation.h"

namespace radida::maintenance {

/// Whether spectra of that library may be replaced.
bool accepts_replacements(const LibrarySet& libraries, int library);

/// Replaces the spectrum that the locator of `edited` names, in a library that accepts this, and
/// logs the change. The compound ID and hash are those of the record at `original`. Once stored,
/// `edited` has its new locator; nothing else in it changes.
///
/// If it cannot be stored, the old version stays and both are saved as MSP text in the user folder.
Status save_edited_spectrum(chem::StructureStores& stores, SpectrumRecord& edited, Locator original,
                            const AddOptions& options);

}  // namespace radida::maintenance
