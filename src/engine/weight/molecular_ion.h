// A quick guess at the molecular ion of an electron-ionisation spectrum.
#pragma once

#include <cstdint>

#include "storage/spectrum/record.h"

namespace radida::engine {

/// The m/z of the heaviest peak that is neither noise nor an isotope peak; 0 without peaks.
/// The spectrum's peak count must be valid.
std::uint32_t guess_molecular_ion(const SpectrumRecord& spectrum);

}  // namespace radida::engine
