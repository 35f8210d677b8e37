// Glycan series: a glycan ion of a library spectrum together with its isotope peaks.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "msms/peptide/label_text.h"

namespace radida::msms {

inline constexpr std::int32_t kNoSeries = -1;

enum class SeriesKind : std::uint8_t {
  GlycanY,  ///< holds the peptide, and so moves with the precursor
  Oxonium,  ///< does not; nor do the kinds that follow
  WeightedOxonium,
  Unassigned,
};

/// Numbers the series of one spectrum from 0, in the order in which they are met.
class SeriesRegistry {
 public:
  void clear() { series_.clear(); }
  std::size_t size() const { return series_.size(); }
  SeriesKind kind(std::int32_t series) const { return series_[series].kind; }

  // Both give the peak's series, or kNoSeries for a peak that is no glycan ion.

  /// The label's text must outlive the registry's content.
  std::int32_t add_label(const ParsedLabel& label);
  /// For peaks whose label is packed: they are grouped by their monoisotopic m/z.
  std::int32_t add_peak(const Annotation& annotation, int tag, double mz);

 private:
  struct Series {
    SeriesKind kind;
    std::string_view name;
    int tag = 0;
    int charge = 0;
    int highest_isotope = 0;
    double monoisotopic_mz = 0.0;
  };

  std::vector<Series> series_;
};

}  // namespace radida::msms
