// An upper bound of a library spectrum's match factor, from which of its peaks can pair at all and
// how strong they are. A search that knows the score a spectrum must reach passes over those that
// cannot reach it without matching them. See docs/msms-matching.md.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "msms/comparison.h"
#include "msms/matching/fragment_reach.h"
#include "msms/matching/mz_cells.h"
#include "msms/spectra/library_peak.h"
#include "msms/spectra/library_peaks.h"

namespace radida::msms {

/// Whether the bounds of a ScoreBound hold for the comparisons of this search: greedy matching of
/// spectra without annotation, in the MS/MS search, with the unmatched query peaks counted as they
/// are.
bool can_bound_score(const Settings& settings, const Query& query);

/// A library peak that can pair at one shift or more, as the bound of the coverage sees it.
struct ReachedPeak {
  /// The peaks and copies of it that the primary pass may hold.
  std::size_t entries = 0;
  /// The most intensity that one of the query bins within its reach can take: none of those
  /// weighs more before damping.
  double most_in_a_bin = 0.0;
  /// The most that their damped weighted intensities can be of the strongest, and its fourth root.
  double relative = 0.0;
  double greatest_strength = 0.0;
};

/// Made once for each binning of the query; it keeps its working memory between comparisons.
class ScoreBound {
 public:
  /// `query` must outlive it.
  explicit ScoreBound(const BinnedSpectrum& query);

  /// In percent, no less than the match factor of the primary pass that matching `peaks` (the
  /// library spectrum's peaks as read, for the comparison set up by reading them) would give.
  /// Only for searches that can_bound_score() accepts.
  double of(const Comparison& comparison, std::span<const LibraryPeak> peaks);
  /// The same of the peaks that these lines give, before they are made.
  double of(const Comparison& comparison, const SettledLines& lines);
  /// The bound of the last of(), and only of(), lowered by what the library's peaks that cannot
  /// pair take from the coverage. It costs more, so it is asked only where of() does not already
  /// fall short.
  double with_coverage();

  /// The same, with no more known of the library spectrum than the m/z of all its peaks, before
  /// any are left out, its precursor and its charge; for a spectrum that has no mzbin record and
  /// whose peaks carry no charge of their own. It is weaker: the library's side counts as 1.
  double of_fragments(const Settings& settings, const Query& query,
                      const LibraryFragments& library);

  /// Query bins [low, high).
  struct Reach {
    std::size_t low = 0;
    std::size_t high = 0;
  };
  /// Whether of_fragments() finds the bins that an m/z reaches by the m/z alone, and reaches no
  /// bin from below 0: then reached_bins() tells what it finds.
  bool finds_bins_by_mz() const { return !reach_mzs_.empty() && reach_mzs_.front().from > 0.0; }
  /// The bins that of_fragments() finds an m/z, shifted or not, to reach; empty for none and for an
  /// m/z that is not finite.
  /// Only where finds_bins_by_mz(). The search begins near the bins that another m/z reached,
  /// where it can.
  Reach reached_bins(double mz, Reach near) const;
  /// The same as of_fragments() of a spectrum whose m/z, at each shift that it takes, reach these
  /// bins, one for each m/z and shift that reaches any, in any order.
  double of_reached(const Settings& settings, const Query& query, std::span<const Reach> reached);
  /// How many of the m/z, each at each shift, reach a query bin, as the last of_fragments() or
  /// of_reached() found; nothing where it did not look, as for a query that it does not bound.
  std::optional<std::size_t> reaching() const { return reaching_; }
  /// For each query bin where its bins rise with the m/z, the m/z that can pair with it.
  std::span<const MzInterval> reach_intervals() const { return reach_mzs_; }
  /// Cells that mark every m/z within `reach` bins of one of `bins`: those of the reach intervals
  /// where they stand for these, and else cells that mark nothing.
  MzCells::View cells_of(const BinnedSpectrum& bins, BinNumber reach) const {
    return cells_for(bins, reach).view();
  }

 private:
  /// Query bins [low, high).
  struct Stretch {
    std::size_t low;
    std::size_t high;
    double intensity = 0.0;  ///< of the peak that reaches them
    std::size_t peak = 0;    ///< which of reached_ that is
  };

  struct QuerySide {
    std::size_t bins = 0;  ///< that some peak can pair with
    double reached = 0.0;  ///< their intensity
    double unreached = 0.0;
    double unreached_above_noise = 0.0;  ///< what the noise correction cannot write off
  };

  struct LibrarySums {
    double reached = 0.0;  ///< each peak's intensity times the shifts at which it can pair
    double unreached = 0.0;
    /// The peaks that the primary pass may hold besides the unreached ones that its unmatched
    /// sum takes, whose intensities are in unreached_.
    std::size_t others = 0;
    /// The greatest intensity of a peak that can pair only where it stands and that the unmatched
    /// sum would take: the pass's strongest is no weaker, matched or not.
    double staying = 0.0;
  };

  /// Where the search for the last m/z of one shift ended. The peaks of a spectrum mostly ascend,
  /// so the next search of that shift may begin there.
  struct Cursor {
    BinNumber lowest = std::numeric_limits<BinNumber>::max();  ///< bin that was searched for
    double mz = std::numeric_limits<double>::infinity();       ///< or the m/z, by reach_mzs_
    std::size_t found = 0;  ///< the first query bin that either reaches
  };
  /// The m/z besides its own at which the pass may pair a library peak: none in the first pass;
  /// in the second, the peak moved by the difference of the precursors, and where both are
  /// doubly charged or more, also by half of it.
  enum class Shifts { Unshifted, Shifted, ShiftedAndHalved };
  /// Sorts the peaks into the reached and unreached ones of of(), for the shifts that the pass
  /// makes; `mass` is the difference that it shifts them by.
  /// `Peaks` are a span of them or the lines that give them.
  template <typename Peaks>
  double bound_peaks(const Comparison& comparison, const Peaks& peaks);
  template <Shifts kShifts, typename Peaks>
  LibrarySums sum_library(const Comparison& comparison, const Peaks& peaks, double mass);
  /// Whether the bins and reach are those that reach_mzs_ stand for; the same for every peak of a
  /// spectrum, so it is asked once for all of them.
  bool looks_up_by_mz(const BinnedSpectrum& bins, BinNumber reach) const;
  /// The query bins from `first_bin` on that a peak at `mz` can pair with are added to the
  /// stretches; `reach` is that of the bins' axis, in bins, and `by_mz` what looks_up_by_mz() says
  /// of them. `cursor` serves one shift of the peaks of one spectrum.
  bool reach_from(const BinnedSpectrum& bins, std::size_t first_bin, BinNumber reach, bool by_mz,
                  double mz, Cursor& cursor);
  bool reach_from_bin(const BinnedSpectrum& bins, std::size_t first_bin, BinNumber reach, double mz,
                      Cursor& cursor);
  bool reach_from_mz(std::size_t first_bin, double mz, Cursor& cursor);
  /// reach_from() for a peak of `intensity`, which its stretch then holds, with the peak that it
  /// will be among reached_.
  bool reach_peak(const BinnedSpectrum& bins, std::size_t first_bin, BinNumber reach, bool by_mz,
                  double mz, Cursor& cursor, double intensity);
  /// Where reach_from() would find no bin that an m/z can pair with, these cells say so at one
  /// look for most m/z, and the search is left out. They stand for the bins before the first
  /// compared one too, which only marks more; and a cursor left as it was still begins a later
  /// search at or below what that search finds.
  const MzCells& cells_for(const BinnedSpectrum& bins, BinNumber reach) const;
  /// The query's unmatched side is taken from bin `unmatched_from` on. The stretches are sorted by
  /// where they begin, in the order that the sort gives those that begin together where
  /// `keeps_order`, and else in any.
  QuerySide query_side(std::size_t unmatched_from, bool keeps_order);
  /// Where of_fragments() takes the query's unmatched side from; nothing where it gives 100.
  std::optional<std::size_t> fragments_unmatched_from(const Query& query);
  /// What finish() found, for with_coverage().
  struct Last {
    double bound = 0.0;
    std::size_t peaks = 0;  ///< that the confidence may count
    double dot_product = 0.0;
    std::optional<LibrarySums> library;
  };
  double finish(const Settings& settings, std::size_t unmatched_from,
                std::optional<LibrarySums> library);
  /// The bound from `last` and a bound of the coverage, kept in `last`.
  static double score(Last& last, double covered);
  /// No less than the library's matched fraction, from its unreached peaks.
  double library_matched_fraction(const LibrarySums& library);
  /// The most intensity that the peaks of the stretches can bring to one bin, which it also finds
  /// for each reached peak's bins.
  double most_in_one_bin();

  /// Before each bin: the sum of the intensities of those below it, and of the part of each that
  /// the noise correction cannot write off.
  const BinnedSpectrum& query_bins_;
  /// For each query bin, where its bins rise with the m/z, the m/z that can pair with it; else
  /// none.
  std::vector<MzInterval> reach_mzs_;
  MzCells reach_cells_;     ///< of reach_mzs_
  MzCells unmarked_cells_;  ///< which says that any m/z may pair, for other bins and reaches
  BinNumber mz_reach_;      ///< that reach_mzs_ stand for
  /// Where a comparison begins at the latest, once of_fragments() has found it.
  std::optional<std::size_t> latest_first_bin_;
  std::vector<double> intensity_below_;
  std::vector<double> above_noise_below_;
  std::vector<Stretch> stretches_;
  std::optional<std::size_t> reaching_;
  /// The first unreached_count_ of it; it only grows, so that sum_library() makes room once.
  std::vector<double> unreached_;
  std::size_t unreached_count_ = 0;
  std::vector<ReachedPeak> reached_;
  std::vector<ReachedPeak> joining_;  ///< those that add peaks, the strongest first
  Last last_;
  /// Of each query bin: the intensity of the peaks of the stretches that hold it; 0 between uses.
  std::vector<double> load_;
};

}  // namespace radida::msms
