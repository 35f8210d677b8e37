// A coarse map of the m/z axis that tells at one look that no interval of a set holds an m/z, as
// it does for most library peaks in a search of fragments near the query's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace radida::msms {

/// The m/z from `from` up to but not including `until`.
struct MzInterval {
  double from;
  double until;
};

/// Cells of equal width from the start of the lowest interval to the end of the highest, each
/// marked where an interval reaches into it. An m/z is put into its cell by the same arithmetic
/// that marked them, which never falls as the m/z rises, so an m/z within an interval always finds
/// its cell marked.
class MzCells {
 public:
  /// Marks nothing: every m/z may be held.
  MzCells() = default;
  /// With no intervals, or one that ends at infinity, it marks nothing.
  explicit MzCells(std::span<const MzInterval> intervals);

  /// False only when no interval holds `mz`.
  bool may_hold(double mz) const {
    if (marked_.empty()) return true;
    const double cell = place_of(mz);
    if (!(cell >= 0.0 && cell < cell_count_)) return true;
    const auto at = static_cast<std::size_t>(cell);
    return (marked_[at / kBitsPerWord] >> (at % kBitsPerWord) & 1U) != 0;
  }

 private:
  static constexpr std::size_t kBitsPerWord = 64;

  /// Where an m/z lies, in cells from the origin. Marking and looking up must both go through
  /// this, for only the same arithmetic keeps the order of any two m/z.
  double place_of(double mz) const { return (mz - origin_) * cells_per_mz_; }
  void mark(std::size_t first, std::size_t last);

  double origin_ = 0.0;
  double cells_per_mz_ = 0.0;
  double cell_count_ = 0.0;
  std::vector<std::uint64_t> marked_;
};

}  // namespace radida::msms
