// Matching by dynamic programming.
#include "msms/matching/alignment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "msms/matching/aligned_pairs.h"

namespace radida::msms {
namespace {

// A peak without weight is aligned at half its intensity, so that it yields to others.
constexpr double kWeightlessShare = 0.5;
// The square root of kWeightlessShare, for scores that are products of roots. The two must change
// together, or a weightless peak would score differently alone and in a run.
constexpr double kRootOfWeightlessShare = 0.7071067811865475;

Index last_peak(Match match) { return match.first + match.count - 1; }

}  // namespace

// Each peak that is not ignored and has a bin in its window gets a row of cells, one per bin
// there, made from the last row alone. Settled pairs go to links_ as chains that cells can share,
// and the chain of the best cell is walked back at the end.
void Aligner::match_peaks_dp(const Comparison& comparison, const Weighting& weighting, Pass& pass) {
  const std::span<const Bin> bins = comparison.bins();
  const auto bin_count = static_cast<Index>(bins.size());
  weights_.assign(pass.peaks.size(), {0.0, 0.0});
  cells_.clear();
  links_.clear();

  Row row{.first_bin = static_cast<Index>(comparison.first_bin)};
  for (; row.peak < static_cast<Index>(pass.peaks.size()); ++row.peak) {
    const LibraryPeak& peak = pass.peaks[row.peak];
    if (peak.is_ignored()) continue;
    const BinWindow window = comparison.axis().bin_window(comparison.axis().bin(peak.mz));
    while (row.first_bin < bin_count && bins[row.first_bin].number < window.low) ++row.first_bin;
    row.end_bin = row.first_bin;
    while (row.end_bin < bin_count && bins[row.end_bin].number <= window.high) ++row.end_bin;
    // Peaks ascend, so no later one can reach a bin either. Where only this window is empty, the
    // peak is skipped and the last row stays for the next one.
    if (row.first_bin == bin_count) break;
    if (row.first_bin == row.end_bin) continue;

    weights_[row.peak] = weighting.aligned_weight(peak.annotation, peak.mz);
    row.has_weight = weights_[row.peak].factor > 0.0;
    row.root = std::sqrt(peak.intensity) * (row.has_weight ? 1.0 : kRootOfWeightlessShare);
    next_cells_.clear();
    // Windows that overlap go on with the last row, even where no bin lies in both.
    if (cells_.empty() || window.low > last_window_.high) {
      start_row(comparison, row, pass);
    } else {
      const double lowest = comparison.axis().window(peak.mz).low;
      while (row.first_in_reach < row.peak && pass.peaks[row.first_in_reach].mz <= lowest) {
        ++row.first_in_reach;
      }
      extend_row(comparison, row, pass);
    }
    cells_.swap(next_cells_);
    // extend_row() finds the cells of the last row by this bin, so it must change together with
    // them.
    first_cell_bin_ = row.first_bin;
    last_window_ = window;
  }

  alignment_.clear();
  // The last cell is the best of its row. Settling it puts its pending pair into links_ too, so
  // that the walk begins with that pair.
  Index link = cells_.empty() ? kNone : settle(cells_.back()).chain;
  for (; link != kNone; link = links_[link].previous) alignment_.push_back(links_[link].match);
  // The alignment is settled from its end back.
  pass.pairings = alignment_;
  std::ranges::reverse(alignment_);
  record_alignment(comparison, weighting, alignment_, weights_, pass);
}

/// For a peak that competes with no earlier one.
void Aligner::start_row(const Comparison& comparison, const Row& row, const Pass& pass) {
  const double floor = comparison.settings.intensity_floor;
  // This peak cannot join or replace an earlier pair, so the best cell is settled once for the
  // whole row.
  Cell cell = cells_.empty() ? Cell{} : settle(cells_.back());
  for (Index index = row.first_bin; index < row.end_bin; ++index) {
    const Bin& bin = comparison.bins()[index];
    const bool too_weak = pass.peaks[row.peak].intensity <= floor && bin.intensity <= floor;
    // The best pair so far is carried along, and on a tie the later bin wins: scores of 3, 5 and 4
    // leave the cells at 3, 5 and 5.
    if (const double score = bin.root * row.root; !too_weak && score >= cell.pending_score) {
      cell = {cell.settled, cell.chain, {index, row.peak, 1}, score, row.has_weight};
    }
    next_cells_.push_back(cell);
  }
}

void Aligner::extend_row(const Comparison& comparison, const Row& row, const Pass& pass) {
  // The last row ends with its best cell, which holds for all later bins too.
  const auto previous = [this](Index bin) -> const Cell& {
    return cells_[std::min<std::size_t>(bin - first_cell_bin_, cells_.size() - 1)];
  };
  for (Index bin = row.first_bin; bin < row.end_bin; ++bin) {
    const double bin_root = comparison.bins()[bin].root;
    Move best = move_from(previous(bin), row, bin, bin_root, pass);
    const auto consider = [&](const Cell& cell) {
      const Move move = move_from(cell, row, bin, bin_root, pass);
      // On a tie the earlier candidate stays, first of all the last row's cell for this bin.
      if (move.score > best.score) best = move;
    };
    if (bin > first_cell_bin_) consider(previous(bin - 1));
    if (bin > row.first_bin) consider(next_cells_.back());
    // Only the best move is applied, for applying one may add a link. It may point into
    // next_cells_, so the new cell is made before that grows.
    next_cells_.push_back(apply(best));
  }
}

Aligner::Move Aligner::move_from(const Cell& cell, const Row& row, Index bin, double bin_root,
                                 const Pass& pass) const {
  using enum Move::Kind;
  const Match alone{bin, row.peak, 1};
  const double score = bin_root * row.root;
  if (cell.pending.count == 0) return {&cell, Append, alone, score, cell.score() + score};
  // Where the pending pair already ends with this peak, the peak may only move to another bin; it
  // is not paired twice.
  if (last_peak(cell.pending) != row.peak) {
    if (cell.pending.bin != bin) return {&cell, Append, alone, score, cell.score() + score};
    if (row.first_in_reach < row.peak) {
      const Index first = std::max(cell.pending.first, row.first_in_reach);
      const Match run{bin, first, row.peak - first + 1};
      // Intensities 9 and 16 at a bin root of 2 join to 5 x 2 = 10, which beats the 6 of the first
      // alone.
      const double joined = run_root(run, pass) * bin_root;
      if (joined > cell.pending_score) return {&cell, Join, run, joined, cell.settled + joined};
    }
  }
  // Weight goes before score. At a bin root of 1, a weightless peak of 400 scores 14.14; a peak of
  // 100 with weight would join it at just under 10, which is no gain, and so replaces it at 10.
  const bool is_better =
      row.has_weight == cell.pending_has_weight ? score > cell.pending_score : row.has_weight;
  if (is_better) return {&cell, Replace, alone, score, cell.settled + score};
  return {&cell, Keep, cell.pending, cell.pending_score, cell.score()};
}

Aligner::Cell Aligner::apply(const Move& move) {
  if (move.kind == Move::Kind::Keep) return *move.from;
  // Append settles the pending pair first. Join and Replace overwrite it, so its score must stay
  // out of the settled sum.
  Cell cell = move.kind == Move::Kind::Append ? settle(*move.from) : *move.from;
  cell.pending = move.pair;
  cell.pending_score = move.pair_score;
  cell.pending_has_weight =
      std::ranges::any_of(std::span(weights_).subspan(move.pair.first, move.pair.count),
                          [](RootedWeight weight) { return weight.factor > 0.0; });
  return cell;
}

Aligner::Cell Aligner::settle(const Cell& cell) {
  if (cell.pending.count == 0) return cell;
  links_.push_back({cell.pending, cell.chain});
  return {.settled = cell.score(), .chain = static_cast<Index>(links_.size()) - 1};
}

/// The root of a run's intensity. Weightless peaks count only in a run of nothing else; otherwise
/// they cost a trifle, so that the run without them is preferred.
double Aligner::run_root(Match run, const Pass& pass) const {
  double weighted = 0.0;
  double weightless = 0.0;
  int weightless_count = 0;
  for (Index index = run.first; index <= last_peak(run); ++index) {
    const LibraryPeak& peak = pass.peaks[index];
    if (peak.is_ignored()) continue;
    if (weights_[index].factor > 0.0) {
      weighted += peak.intensity;
    } else {
      weightless += peak.intensity * kWeightlessShare;
      ++weightless_count;
    }
  }
  if (weighted == 0.0) return std::sqrt(weightless);
  // Joining a weightless peak to a pair with weight thus scores just below that pair alone, and
  // move_from() keeps the pair as it was.
  return std::sqrt(weighted) *
         (1.0 - 2.0 * weightless_count * std::numeric_limits<double>::epsilon());
}

}  // namespace radida::msms
