// A coarse map of the m/z axis.
#include "msms/matching/mz_cells.h"

#include <algorithm>
#include <cmath>

namespace radida::msms {
namespace {

/// 8 KB, within the fastest cache beside the query's bins: for a query that spans 1,000 m/z, a
/// cell is about 0.015 wide, less than most tolerances.
constexpr std::size_t kCells = std::size_t{1} << 16;

}  // namespace

MzCells::MzCells(std::span<const MzInterval> intervals) {
  if (intervals.empty()) return;
  const double origin = std::ranges::min(intervals, {}, &MzInterval::from).from;
  const double end = std::ranges::max(intervals, {}, &MzInterval::until).until;
  if (!std::isfinite(origin) || !std::isfinite(end) || !(end > origin)) return;
  const double cells_per_mz = static_cast<double>(kCells) / (end - origin);
  if (!std::isfinite(cells_per_mz)) return;

  origin_ = origin;
  cells_per_mz_ = cells_per_mz;
  cell_count_ = static_cast<double>(kCells);
  marked_.assign(kCells / kBitsPerWord, 0);
  const auto cell_of = [&](double mz) {
    const double cell = (mz - origin_) * cells_per_mz_;
    return cell < cell_count_ ? static_cast<std::size_t>(cell) : kCells - 1;
  };
  for (const MzInterval& interval : intervals) {
    // An interval's start is not below the origin, so its cell is not below 0; where its end lies
    // beyond the last cell, so does every m/z between, and those are never looked up here.
    const std::size_t last = cell_of(interval.until);
    for (std::size_t cell = cell_of(interval.from); cell <= last; ++cell) {
      marked_[cell / kBitsPerWord] |= std::uint64_t{1} << (cell % kBitsPerWord);
    }
  }
}

}  // namespace radida::msms
