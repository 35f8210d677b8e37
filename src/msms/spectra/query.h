// The query of a search, prepared once for all its comparisons.
#pragma once

#include <optional>
#include <vector>

#include "msms/settings.h"
#include "msms/spectra/binned_spectrum.h"
#include "msms/spectra/nominal_peaks.h"
#include "msms/spectra/nominal_profile.h"
#include "msms/spectra/precursor.h"
#include "storage/spectrum/peak_texts.h"

namespace radida::msms {

/// Accurate m/z values are raised by one bit, so that one on a bin's edge falls into that bin.
inline constexpr double kOneBitUp = 1.0000000000000002;

struct Query {
  Query(SpectrumRecord& record, const SearchOptions& options, const Settings& settings);

  Precursor precursor;
  double exact_mass;
  ExclusionWindow exclusion;
  bool damps_losses;
  bool is_nominal;

  Limit min_intensity;
  double min_library_intensity = 0.0;

  /// As the host gave it: 0 and negative values adapt to the spectra.
  Limit low_option;
  Limit low_mz;
  bool low_mz_is_first_peak = false;
  Limit high_mz;
  /// Of the first usable accurate peak and the first usable nominal one; 0 without any.
  Limit first_mz;

  NominalProfile profile;
  std::int64_t profile_end = 0;  ///< the last m/z at which it is not 0

  /// The peaks in the bins, with their own intensities.
  std::vector<AccuratePeak> peaks;
  BinnedSpectrum exact_bins;
  std::optional<BinnedSpectrum> mixed_bins;

 private:
  void set_limits(const SearchOptions& options, const Settings& settings);
  void build_profile(const NominalPeaks& nominal);
  void bin_accurate_peaks(const std::vector<AccuratePeak>& accurate);
  void bin_nominal_peaks(const NominalPeaks& nominal);
  void add_peak(AccuratePeak peak);
  void adapt_low_limit();
};

}  // namespace radida::msms
