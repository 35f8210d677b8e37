// Which peaks of a spectrum a search looks at.
#pragma once

#include <cstdint>

#include "storage/spectrum/record.h"
#include "storage/spectrum/search_options.h"

namespace radida::engine {

/// 0 when the host has set none.
std::int32_t minimum_abundance(const SearchOptions& options);

/// With a highest m/z, the heavy end of the spectrum is cut back to the last peak that is neither
/// above it nor below the minimum abundance. A spectrum without such a peak is used whole.
int count_used_peaks(const SearchOptions& options, const SpectrumRecord& spectrum);

}  // namespace radida::engine
