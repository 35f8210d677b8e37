// Rebuilding an optional index of a library from its stored spectra. See docs/index-builds.md.
//
// The new index takes the place of the old one only when it is complete. After a failure the old
// one still serves; a cancelled build leaves none. Each build answers WrongLibrary for a library
// without spectra, and BuildFileFailed when it cannot make its files or walk the IDs.
#pragma once

#include "base/progress.h"
#include "base/status.h"
#include "chem/stores/structure_stores.h"
#include "storage/library/set/library_set.h"
#include "storage/spectrum/ri/retention_index.h"

namespace radida::maintenance {

struct BuildJob {
  LibrarySet& libraries;
  const Library& library;  ///< one of the set
  ProgressChannel progress;
};

/// The library's features stay as they are until it is next opened or edited.
Status build_exact_mass_index(const BuildJob& job);

Status build_inchikey_index(const BuildJob& job, chem::StructureStores& stores);

/// An index that names no column gets the type `hint`. StoredRecordUnreadable unless every spectrum
/// can be read; WrongLibrary for the retention-index library, whose spectra do not hold its values.
Status build_ri_index(const BuildJob& job, RiType hint);

/// Both peak_em1 and loss_em1. WrongLibrary for a library without accurate-peak texts.
Status build_accurate_mz_index(const BuildJob& job);

Status build_loss_am0_index(const BuildJob& job);

}  // namespace radida::maintenance
