// Reading the peaks of a library spectrum, from its mzbin record, its peak lines or its nominal
// peaks, as far as they lie within the search's limits.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "msms/comparison.h"
#include "msms/spectra/library_peak.h"
#include "msms/spectra/low_limit.h"

namespace radida::msms {

/// Keeps its memory from one spectrum to the next.
class LibraryPeaks {
 public:
  /// Settles the comparison's m/z range on the way. False when the prefilter rejects the spectrum,
  /// or no peak lies within the range.
  bool read(Comparison& comparison);

  /// In the record's order.
  std::span<LibraryPeak> peaks() { return peaks_; }
  /// Whether that order is the strongest first rather than by m/z.
  bool in_intensity_order() const { return in_intensity_order_; }
  /// One for each of peaks() when they came from peak lines, else none.
  std::span<const std::string_view> labels() const { return labels_; }

 private:
  /// What the prefilter needs besides the profile.
  struct Survey {
    SpectrumStarts starts;
    std::int64_t first_whole_mz = 0;
    std::int64_t last_whole_mz = 0;
  };

  Survey read_mzbin_peaks(const Comparison& comparison);
  Survey survey_nominal_peaks(const Comparison& comparison);
  bool passes_prefilter(const Comparison& comparison, const Survey& survey,
                        std::int64_t low_mz) const;
  void read_nominal_peaks(const Comparison& comparison, double first_mz);
  void read_peak_lines(Comparison& comparison, SpectrumStarts starts);

  std::vector<LibraryPeak> peaks_;
  std::vector<std::string_view> labels_;
  NominalProfile profile_;
  bool in_intensity_order_ = false;
};

}  // namespace radida::msms
