// How a host wants spectrum files to be read.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/peaks/nominal_peaks.h"
#include "storage/spectrum/ri/retention_index.h"

namespace radida::formats {

/// All zero: the peaks as they stand.
struct PeakCalibration {
  double mz_factor = 0.0;
  double mz_offset = 0.0;
  double relative_threshold = 0.0;  ///< fraction of the base peak below which peaks are dropped
  double min_abundance = 0.0;

  /// `unit` is the m/z for which a 1 in the file stands.
  std::uint32_t nominal_mz(double mz, double unit = 1.0) const {
    return to_nominal_mz((1.0 + mz_factor) * unit * mz + mz_offset);
  }
  bool has_thresholds() const { return relative_threshold != 0.0 || min_abundance != 0.0; }
};

/// What a spectrum without a precursor is taken for. The values are bits of the spectrum type.
enum class SpectrumKind : std::uint8_t {
  Nominal = 0,  ///< it gets no accurate peaks
  InSource = 1,
  Accurate = 5,
};

struct ReadOptions {
  static constexpr int kUsualDecimals = 4;
  static constexpr int kMaxDecimals = 7;

  PeakCalibration calibration{};
  int precursor_decimals = kUsualDecimals;
  int product_decimals = kUsualDecimals;  ///< of accurate peaks in a spectrum with a precursor
  int other_decimals = kUsualDecimals;    ///< and in one without
  SpectrumKind kind = SpectrumKind::Nominal;
  bool keep_synonyms = false;  ///< tagged fields are kept in any case
  /// The column of a retention index that names none. Without it an MSP entry gets no index block.
  std::optional<RiType> ri_hint{};
  /// For an index: only the name, and what kind of entry it is, need come out right.
  bool name_only = false;
};

}  // namespace radida::formats
