// A coarse map of the m/z axis.
#include "msms/matching/mz_cells.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace radida::msms {

MzCells::MzCells(std::span<const MzInterval> intervals) {
  if (intervals.empty()) return;
  const double origin = std::ranges::min(intervals, {}, &MzInterval::from).from;
  const double end = std::ranges::max(intervals, {}, &MzInterval::until).until;
  if (!std::isfinite(origin) || !std::isfinite(end) || !(end > origin)) return;
  const double cells_per_mz = static_cast<double>(kCells) / (end - origin);
  if (!std::isfinite(cells_per_mz)) return;

  origin_ = origin;
  end_ = end;
  cells_per_mz_ = cells_per_mz;
  marked_.assign(kCells / kBitsPerWord, 0);
  const auto cell_of = [&](double mz) {
    const double cell = place_of(origin_, cells_per_mz_, mz);
    return cell < static_cast<double>(kCells) ? static_cast<std::size_t>(cell) : kCells - 1;
  };
  for (const MzInterval& interval : intervals) {
    // An interval's start is not below the origin, so its cell is not below 0; where its end lies
    // beyond the last cell, so does every m/z between, and those are looked up by the m/z alone.
    const std::size_t first = cell_of(interval.from);
    const std::size_t last = cell_of(interval.until);
    if (first <= last) mark(first, last);
  }
}

/// A word at a time: a wide tolerance makes each of many intervals reach over most of the cells.
void MzCells::mark(std::size_t first, std::size_t last) {
  constexpr std::uint64_t kAll = ~std::uint64_t{0};
  const std::size_t first_word = first / kBitsPerWord;
  const std::size_t last_word = last / kBitsPerWord;
  const std::uint64_t from_first = kAll << (first % kBitsPerWord);
  const std::uint64_t up_to_last = kAll >> (kBitsPerWord - 1 - last % kBitsPerWord);
  if (first_word == last_word) {
    marked_[first_word] |= from_first & up_to_last;
    return;
  }
  marked_[first_word] |= from_first;
  std::fill(marked_.begin() + static_cast<std::ptrdiff_t>(first_word) + 1,
            marked_.begin() + static_cast<std::ptrdiff_t>(last_word), kAll);
  marked_[last_word] |= up_to_last;
}

}  // namespace radida::msms
