// What a host can do to an open user library. See docs/editing.md for what each edit promises.
#pragma once

#include "base/progress.h"
#include "base/status.h"
#include "chem/stores/structure_stores.h"
#include "maintenance/edit/library_edit.h"
#include "maintenance/edit/preparation.h"

namespace radida::maintenance {

class IdListMemory;

/// On success the spectrum has its new ID and locator. `id_lists` keeps what adds looked up, for
/// the next.
Status add_spectrum(chem::StructureStores& stores, IdListMemory& id_lists, int library,
                    SpectrumRecord& spectrum, const AddOptions& options);

/// Only the ID of `spectrum` counts.
Status delete_spectrum(chem::StructureStores& stores, int library, const SpectrumRecord& spectrum,
                       EvaluationTexts texts);

Status sort_library_names(LibrarySet& libraries, int library, const ProgressChannel& progress);

/// Removes the library's files, its structures included. It stays in the set.
Status delete_library(LibrarySet& libraries, int library);

}  // namespace radida::maintenance
