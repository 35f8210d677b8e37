// The sample references of a consensus spectrum: the lines of "references.txt" that its comment
// names. See docs/formats/side-texts.md.
#pragma once

#include "storage/library/set/library_set.h"
#include "storage/spectrum/record.h"

namespace radida {

/// Fills the references buffer and sets references_count. A line that does not fit is left out.
void read_references(const LibrarySet& libraries, SpectrumRecord& spectrum);

/// Sets references_count, and references_size to a size that holds them all.
void measure_references(const LibrarySet& libraries, SpectrumRecord& spectrum);

}  // namespace radida
