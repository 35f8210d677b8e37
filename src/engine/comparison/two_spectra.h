// Scoring one spectrum of the host's against the query, as a hit would be scored.
#pragma once

#include "engine/comparison/search.h"
#include "msms/matcher.h"

namespace radida::engine {

/// Of `search`, the constraints and the progress play no part. An annotated MS/MS comparison may
/// settle the charge and the peptide flags of `library`. `shifted_peaks` may be null.
HitValues compare_two_spectra(const Search& search, SpectrumRecord& library,
                              msms::MatchedPeakList* shifted_peaks);

}  // namespace radida::engine
