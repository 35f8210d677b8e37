// The reporter ions of isobaric labels, which say how a sample was labelled and not what it is.
#pragma once

#include <cstdint>

namespace radida::engine {

/// Whether a packed m/z is that of an iTRAQ or TMT reporter ion.
bool in_reporter_window(std::uint32_t mz);

}  // namespace radida::engine
