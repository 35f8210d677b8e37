// Which peaks and losses of a spectrum each nominal peak index lists it under.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "storage/library/records/record_encoding.h"

namespace radida::maintenance {

/// By ascending m/z.
using PeakSpan = std::span<const NominalPeak>;

/// Names one ID list of an index.
struct PeakFeature {
  std::uint16_t value = 0;
  std::uint8_t bucket = 0;

  bool operator==(const PeakFeature&) const = default;
};

using PeakFeatures = std::vector<PeakFeature>;

/// All selections have this form, whether or not they need the nominal molecular weight.
using PeakSelection = PeakFeatures (*)(PeakSpan peaks, std::uint32_t mw);

// The bucket of these three is a class of abundance.

PeakFeatures select_all_peaks(PeakSpan peaks, std::uint32_t mw);
/// The peaks that suggest the molecular ion, from the highest m/z down.
PeakFeatures select_high_mass_peaks(PeakSpan peaks, std::uint32_t mw);
PeakFeatures select_small_losses(PeakSpan peaks, std::uint32_t mw);

// These give at most 16 features, with buckets from 16 downwards.

PeakFeatures select_strongest_peaks(PeakSpan peaks, std::uint32_t mw);
/// By abundance times the square of m/z.
PeakFeatures select_weightiest_peaks(PeakSpan peaks, std::uint32_t mw);
/// The strongest peaks over the wider range of MS/MS spectra.
PeakFeatures select_product_peaks(PeakSpan peaks, std::uint32_t mw);

/// Each loss plus one, as an edit lists them: losses below 3999.
PeakFeatures select_strongest_losses(PeakSpan peaks, std::uint32_t mw);
/// The same as a rebuild of the index lists them, which limits the peaks instead: m/z 1 to 3999,
/// and a molecular weight below 9999. The two agree on all but very large molecules.
PeakFeatures select_rebuilt_losses(PeakSpan peaks, std::uint32_t mw);

}  // namespace radida::maintenance
