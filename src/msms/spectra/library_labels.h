// Giving a library spectrum's peaks their annotations.
#pragma once

#include "msms/comparison.h"
#include "msms/peptide/series_registry.h"
#include "msms/spectra/library_peaks.h"

namespace radida::msms {

/// Reads the labels as far as the search uses them, and gathers the glycan series.
/// Gives whether any peak within the m/z range has a label.
bool annotate_peaks(const Comparison& comparison, LibraryPeaks& library, SeriesRegistry& registry);

}  // namespace radida::msms
