// The two ways in which readers gather the peaks of an entry.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "formats/peaks/nominal_peaks.h"
#include "formats/peaks/peak_text_builder.h"
#include "formats/read_options.h"
#include "formats/readers/readers.h"

namespace radida::formats {

/// What reading the peaks of an entry came to.
struct PeaksRead {
  Entry entry = Entry::Unusable;
  /// When the record could not hold all accurate peaks: the percent of the base peak from which
  /// down they were left out.
  float threshold_used = 0.0F;
};

/// For formats that can carry accurate peaks.
class PeakCollector {
 public:
  /// With `mz_decimals` the accurate peaks are kept too, and the nominal ones are sums.
  /// The calibration must outlive the collector.
  PeakCollector(const PeakCalibration& calibration, std::optional<int> mz_decimals);

  /// A peak of a text file.
  void add(double mz, std::string_view mz_text, double intensity, std::string_view annotation);
  /// A peak of a binary list.
  void add(double mz, double intensity);

  bool has_peaks() const { return !pairs_.empty(); }

  /// With no peak to store, the record gets the lone peak (0, 0).
  PeaksRead store(SpectrumRecord& record);

 private:
  float add_nominal(double mz, double intensity);
  bool wants_text(float abundance) const;

  const PeakCalibration& calibration_;
  std::optional<int> mz_decimals_;
  float threshold_;
  float minimum_;
  std::vector<PeakPair> pairs_;
  PeakTextBuilder texts_;
};

/// For formats that are nominal only. A peak at m/z 0 is not stored, but can set the scale.
class NominalCollector {
 public:
  /// The calibration must outlive the collector.
  explicit NominalCollector(const PeakCalibration& calibration) : calibration_(calibration) {}

  /// Passes over a peak below the minimum abundance.
  void add(std::uint32_t mz, double intensity);
  std::size_t size() const { return pairs_.size(); }

  /// With no peak to store, the record gets the lone peak (0, 0) and the entry is Unusable.
  Entry store(SpectrumRecord& record);

 private:
  const PeakCalibration& calibration_;
  std::vector<PeakPair> pairs_;
};

/// Says in the comment that accurate peaks were left out, if they were.
void note_threshold_used(SpectrumRecord& record, float percent);

}  // namespace radida::formats
