// The m/z axis cut into bins, about eight to a tolerance. Peaks match when their bin numbers differ
// by no more than that many.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "base/numbers.h"
#include "storage/spectrum/search_options.h"

namespace radida::msms {

inline constexpr int kHighestMz = 4000;

/// Wider than any bin's number, so that adding a tolerance cannot overflow.
using BinNumber = std::int64_t;

/// Closed intervals.
struct MzWindow {
  double low;
  double high;
  bool contains(double mz) const { return low <= mz && mz <= high; }
};
struct BinWindow {
  BinNumber low;
  BinNumber high;
};

/// Bins of one width, in m/z or in ppm.
struct BinScale {
  static BinScale of(Tolerance tolerance);

  bool logarithmic;
  double bins_per_window;
  double step;  ///< in m/z, or in its natural logarithm
  double inverse_step;
  double window;  ///< the tolerance as a width, or as a ratio

  /// The highest m/z whose window still lies below kHighestMz.
  double highest_usable_mz() const;
};

class BinAxis {
 public:
  explicit BinAxis(Tolerance tolerance) : scale_(BinScale::of(tolerance)) {}

  /// This axis with a tolerance of 0.45 m/z wherever its own is finer. Nothing if it nowhere is.
  static std::optional<BinAxis> mixed(Tolerance tolerance);

  const BinScale& scale() const { return scale_; }
  /// Whether its low end is cut coarser than the rest.
  bool is_mixed() const { return coarse_.has_value(); }

  /// In bins, with a fraction.
  double position(double mz) const {
    if (coarse_ && (!scale_.logarithmic || mz <= coarse_->last_mz)) {
      return mz * coarse_->scale.inverse_step;
    }
    if (!scale_.logarithmic) return mz * scale_.inverse_step;
    return std::log(mz) * scale_.inverse_step - log_offset();
  }
  /// The floor of the position, saturated to 32 bits.
  BinNumber bin(double mz) const {
    constexpr auto kLeast = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr auto kMost = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    const double at = position(mz);
    // Nearly every m/z lies well within the range, where truncating and stepping down from a
    // negative fraction is the floor, and cheaper than the library's.
    if (!(at > kLeast && at < kMost)) return saturate<std::int32_t>(std::floor(at));
    const auto whole = static_cast<BinNumber>(at);
    return static_cast<double>(whole) > at ? whole - 1 : whole;
  }
  double mz_at(double position) const;
  double centre(BinNumber bin) const;

  /// The m/z values within the tolerance; never below 1.
  MzWindow window(double mz) const;
  /// The bins within the tolerance.
  BinWindow bin_window(BinNumber bin) const;
  /// The tolerance in bins, as one number for the whole axis.
  BinNumber reach() const;
  /// The tolerance in bins where the axis is coarsest, not rounded.
  double widest_window_in_bins() const {
    return coarse_ ? std::max(coarse_->scale.bins_per_window, scale_.bins_per_window)
                   : scale_.bins_per_window;
  }

  /// Where the centres lie of the bins that begin at `edges.low` or later, and before `edges.high`.
  MzWindow centres_between(MzWindow edges) const;

 private:
  /// The low end of a mixed axis.
  struct CoarsePart {
    BinScale scale;
    double last_mz;
    double last_bin;
    double log_offset;  ///< makes the positions beyond it continue its own
    bool covers_all;
  };

  double log_offset() const { return coarse_ ? coarse_->log_offset : 0.0; }
  bool is_coarse(double position) const {
    return coarse_ && (!scale_.logarithmic || position <= coarse_->last_bin);
  }

  BinScale scale_;
  std::optional<CoarsePart> coarse_;
};

}  // namespace radida::msms
