// Constraints on single peaks: their abundance, their rank, or their being the molecular ion.
#pragma once

#include <radida/search.h>

#include <optional>

#include "storage/spectrum/record.h"

namespace radida::engine {

/// How many of the peak constraints of `block`, whose count must fit its arrays, the spectrum
/// misses. Nothing when they are more than the block allows, or the reference peak fails.
std::optional<int> count_peak_misses(const radida_constraints& block,
                                     const SpectrumRecord& spectrum);

}  // namespace radida::engine
