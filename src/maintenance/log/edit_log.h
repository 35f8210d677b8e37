// logfile.txt, in which a library's folder keeps the history of its spectra.
#pragma once

#include "base/status.h"
#include "chem/stores/structure_stores.h"

namespace radida::maintenance {

/// Appends an entry to the log of the library of `after`, or else of `before`. Either may be null.
/// NotDone when there is nothing to log, or the entry cannot be written.
Status write_edit_log(chem::StructureStores& stores, const SpectrumRecord* before,
                      const SpectrumRecord* after);

}  // namespace radida::maintenance
