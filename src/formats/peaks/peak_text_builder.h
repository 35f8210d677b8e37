// Building a record's accurate-peak texts: grouped, sorted by m/z, scaled to 999, cut to fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/peaks/nominal_peaks.h"
#include "storage/spectrum/record.h"

namespace radida::formats {

/// Whether the record has a text buffer and a line array, both with room.
bool can_hold_peak_texts(const SpectrumRecord& record);

struct PeakTextStyle {
  float threshold = 0.0F;  ///< fraction of the largest abundance below which peaks are left out
  /// Of the intensities. Fewer than 2 hold only when the peaks need no scaling.
  int decimals = 2;
  ZeroPeaks zeros = ZeroPeaks::Keep;  ///< lines whose intensity comes out as 0
};

/// Keeps copies of its texts, so they may come from the very buffer that is to be rewritten.
class PeakTextBuilder {
 public:
  /// The abundance is finite and not negative.
  void add(std::string_view mz_text, float abundance, std::string_view annotation);

  /// Replaces the texts of a record that can_hold_peak_texts(), and uses the peaks up. When not all
  /// fit, the most abundant stay, and the result is the percent of the base peak at which the
  /// others begin; else it is 0.
  float write_peak_texts(SpectrumRecord& record, const PeakTextStyle& style);

 private:
  struct Peak {
    std::uint32_t packed_mz;
    float abundance;
    std::size_t start;  ///< of the m/z text in texts_; the annotation follows it
    std::size_t mz_length;
    std::size_t annotation_length;
  };

  void group_equal_mz();
  float cut_to_fit(std::size_t bytes, std::size_t lines);
  float largest_abundance() const;

  std::vector<Peak> peaks_;
  std::string texts_;
};

}  // namespace radida::formats
