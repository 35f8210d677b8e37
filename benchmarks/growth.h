// Any number of spectra, grown from those of one file.
#pragma once

#include "host.h"

namespace radida::bench {

/// The file's own spectra come first. Each later one is a relative of one of them, the same on
/// every machine: its heavier peaks are shifted, as by a substituent, and all abundances vary by
/// up to a factor of two. The record lasts until the file's next read.
radida_spectrum& grown_spectrum(SpectrumFile& file, std::size_t number);

}  // namespace radida::bench
