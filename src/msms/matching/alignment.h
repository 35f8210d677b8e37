// Matching by dynamic programming: of the alignments that do not cross, the one with the greatest
// sum of sqrt(bin intensity x library intensity). Neighbouring peaks may share a bin. Each cell
// remembers one alignment only, so where three or more peaks crowd a bin the best may be missed.
#pragma once

#include <vector>

#include "msms/comparison.h"
#include "msms/matching/pass.h"

namespace radida::msms {

/// Keeps its memory from one pass to the next.
class Aligner {
 public:
  /// The pass's peaks must be in ascending m/z.
  void match_peaks_dp(const Comparison& comparison, const Weighting& weighting, Pass& pass);

 private:
  /// The best alignment of the peaks so far with the bins up to the cell's. Its last pair is
  /// pending, because the next peak may join or replace it.
  struct Cell {
    double settled = 0.0;  ///< the score of the pairs before it
    Index chain = kNone;   ///< the last of those pairs
    Match pending;         ///< of no peaks when there is none
    double pending_score = 0.0;
    bool pending_has_weight = false;

    double score() const { return settled + pending_score; }
  };

  struct Link {
    Match match;
    Index previous;
  };

  /// The peak for which a row of cells is being filled.
  struct Row {
    Index peak;
    Index first_in_reach;  ///< the first peak that may share a bin with it
    Index first_bin;
    Index end_bin;
    double root;  ///< of its intensity
    bool has_weight;
  };

  /// How the row's peak would change a cell.
  struct Move {
    enum class Kind : std::uint8_t { Keep, Append, Replace, Join };
    const Cell* from;
    Kind kind;
    Match pair;
    double pair_score;
    double score;
  };

  void start_row(const Comparison& comparison, const Row& row, const Pass& pass);
  void extend_row(const Comparison& comparison, const Row& row, const Pass& pass);
  Move move_from(const Cell& cell, const Row& row, Index bin, double bin_root,
                 const Pass& pass) const;
  Cell apply(const Move& move);
  Cell settle(const Cell& cell);
  double run_root(Match run, const Pass& pass) const;

  std::vector<RootedWeight> weights_;  ///< by peak; set for those that have a bin within reach
  std::vector<Cell> cells_;            ///< the last row
  Index first_cell_bin_ = 0;
  BinWindow last_window_{};  ///< of the peak that made the last row
  std::vector<Cell> next_cells_;
  std::vector<Link> links_;
  std::vector<Match> alignment_;
};

}  // namespace radida::msms
