// Which peaks of a spectrum a search looks at.
#pragma once

#include <cstdint>

#include "storage/spectrum/record.h"
#include "storage/spectrum/search_options.h"

namespace radida::engine {

/// The least abundance as a nominal peak has it: a float is rounded, to at least 1.
std::int32_t whole_abundance(OptionNumber min_abundance);

/// The highest m/z of a nominal peak. A fractional limit is meant for accurate peaks: like a
/// negative one, or none, it cuts no nominal peak.
std::uint32_t highest_nominal_mz(const SearchOptions& options);

/// With a highest m/z, the heavy end of the spectrum is cut back to the last peak that is neither
/// above it nor below the minimum abundance. A spectrum without such a peak is used whole.
int count_used_peaks(const SearchOptions& options, const SpectrumRecord& spectrum);

}  // namespace radida::engine
