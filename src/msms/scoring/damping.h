// Damping: one or two pairs that tower over the rest would decide the dot product alone, so they
// are lowered, and the ratio of every pair is drawn a little towards that of the whole spectra.
#pragma once

#include <span>

#include "msms/matching/pass.h"
#include "msms/spectra/binned_spectrum.h"

namespace radida::msms {

struct UnmatchedSums {
  double query = 0.0;
  double library = 0.0;
  double query_noise = 0.0;  ///< the part of `query` that is written off as noise
};

/// Changes the pass's sums and weighted intensities, but not its top peaks. False, with nothing
/// changed, when it has fewer than two pairs.
bool damp_dominant_peaks(std::span<const Bin> bins, const UnmatchedSums& unmatched, Pass& pass);

}  // namespace radida::msms
