// A coarse map of the m/z axis that tells at one look that no interval of a set holds an m/z, as
// it does for most library peaks in a search of fragments near the query's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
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

  /// What a lookup reads, copied out so that a loop of lookups can keep it in registers. It lasts
  /// as long as the cells, unchanged.
  class View {
   public:
    /// False only when no interval holds `mz`. One below the lowest interval or at the end of the
    /// highest or beyond, as most shifted library peaks are, is told so by its m/z alone.
    bool may_hold(double mz) const {
      if (mz < origin_ || mz >= end_) return false;
      // An m/z from the origin on is no less than 0 cells from it, so only rounding past the last
      // cell, or a NaN, fails this; then the cells cannot tell.
      const double cell = place_of(origin_, cells_per_mz_, mz);
      if (!(cell < static_cast<double>(kCells))) return true;
      // An index of 32 bits, which holds every cell, is cast from a double at one step.
      const auto at = static_cast<std::uint32_t>(cell);
      // NOLINTNEXTLINE(clang-analyzer-core.NullDereference): a view without cells never gets here.
      return (marked_[at / kBitsPerWord] >> (at % kBitsPerWord) & 1U) != 0;
    }

   private:
    friend class MzCells;
    /// Where nothing is marked, an m/z compares with neither bound and lies in no cell, as a NaN
    /// is not less than anything: every m/z may be held, and no cell is read.
    static constexpr double kNoBound = std::numeric_limits<double>::quiet_NaN();

    const std::uint64_t* marked_ = nullptr;
    double origin_ = kNoBound;
    double end_ = kNoBound;
    double cells_per_mz_ = 0.0;
  };

  View view() const {
    View view;
    if (marked_.empty()) return view;
    view.marked_ = marked_.data();
    view.origin_ = origin_;
    view.end_ = end_;
    view.cells_per_mz_ = cells_per_mz_;
    return view;
  }

  bool may_hold(double mz) const { return view().may_hold(mz); }

 private:
  static constexpr std::size_t kBitsPerWord = 64;
  /// 8 KB, within the fastest cache beside the query's bins: for a query that spans 1,000 m/z, a
  /// cell is about 0.015 wide, less than most tolerances.
  static constexpr std::size_t kCells = std::size_t{1} << 16;
  static_assert(kCells <= std::numeric_limits<std::uint32_t>::max());

  /// Where an m/z lies, in cells from the origin. Marking and looking up must both go through
  /// this, for only the same arithmetic keeps the order of any two m/z.
  static double place_of(double origin, double cells_per_mz, double mz) {
    return (mz - origin) * cells_per_mz;
  }
  void mark(std::size_t first, std::size_t last);

  double origin_ = 0.0;
  double end_ = 0.0;  ///< of the highest interval
  double cells_per_mz_ = 0.0;
  std::vector<std::uint64_t> marked_;
};

}  // namespace radida::msms
