// The MS/MS match engine: scores library spectra against the query of one search.
#pragma once

#include <radida/search.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "msms/match_result.h"
#include "msms/matching/fragment_reach.h"
#include "msms/spectra/library_peaks.h"
#include "storage/spectrum/record.h"
#include "storage/spectrum/search_options.h"

namespace radida {
struct MzbinRecord;
}

namespace radida::msms {

/// The host's block that is told which library peaks were shifted, and with what share.
using MatchedPeakList = radida_matched_peaks;

/// How finely m/z values are told apart. The search chooses it for each library.
enum class Binning : std::uint8_t {
  Exact,  ///< by the product tolerance
  Mixed,  ///< no finer than 0.45 m/z, for low-resolution libraries; only without annotation
};

/// What a library spectrum's fragments tell of its score before it is read.
struct FragmentBound {
  /// In percent: a bar above 0 that the value is below is one that the spectrum cannot reach, and
  /// may_match() is false exactly there; infinity where the spectrum is not bounded so.
  double value;
  /// The value times the root of how many of the spectrum's m/z reach a query bin, each counted at
  /// each shift at which it does, for each m/z that it has; the value where that is not known. The
  /// value counts the library's side as 1, and so does not fall for the m/z that reach nothing: a
  /// spectrum whose few m/z near the query lie among many far from it is rated as high as a
  /// spectrum that has only those few. This tells them apart. It only orders which spectra are
  /// scored first.
  double promise;
};

/// Serves the MS/MS search and the hybrid search. It bins the query once and reuses its working
/// memory; no result depends on what was matched before.
class Matcher {
 public:
  /// Neither argument has to outlive the matcher. A query without a charge is given the one that
  /// its tags, comment or name state.
  Matcher(SpectrumRecord& query, const SearchOptions& options);
  Matcher(const Matcher&) = delete;
  Matcher& operator=(const Matcher&) = delete;
  ~Matcher();

  /// `mzbin` is the stored form of the library spectrum's accurate peaks, if it has one. Like the
  /// query, `library` may be given its charge. `shifted_peaks` is filled only by a second pass.
  /// A primary score below `bar` (in percent) is of no use to the caller: where the matcher can
  /// prove that the spectrum cannot reach it, it gives all zero without matching, and where the
  /// spectrum scores below it, its primary scores alone (the unshifted and partial ones stay 0).
  MatchResult match(SpectrumRecord& library, const MzbinRecord* mzbin = nullptr,
                    Binning binning = Binning::Exact, MatchedPeakList* shifted_peaks = nullptr,
                    double bar = 0.0);

  /// Whether a comparison reads no more of the library record than its precursor, its charge and
  /// its nominal peaks, once its peak lines have been parsed. Then the record may hold only those.
  bool reads_only_peaks() const;

  /// As match() of the record with its own peak lines, which were parsed from it before; null when
  /// it has none. Only where reads_only_peaks(): the peak texts, names and comment of `library`
  /// are not looked at.
  MatchResult match_parsed(SpectrumRecord& library, const ParsedPeakLines* lines, Binning binning,
                           double bar = 0.0);

  /// False only when match() of a spectrum without an mzbin record would pair none of its peaks,
  /// and so give all zero, or where it can prove that its primary score would be below `bar`.
  /// Searches whose peaks may carry charges or whose precursors are molecular weights are not
  /// screened: for them it is always true.
  bool may_match(const LibraryFragments& library, Binning binning = Binning::Exact,
                 double bar = 0.0);

  /// Sets, by its number in `index`, the mark of every spectrum for which may_match() can be
  /// true; it may mark others too, which are still to be screened. False, with no marks, where it
  /// cannot tell, and every spectrum is to be screened.
  bool mark_reaching(const FragmentIndex& index, Binning binning, std::vector<std::uint8_t>& marks);
  /// Whether mark_reaching() can tell, so that an index is worth making for this query.
  bool can_mark(Binning binning);

  /// Nothing where may_match() with no bar is false; else the bound, such that may_match() with a
  /// bar above 0 is false exactly where its value is below the bar. A caller may so screen a
  /// spectrum once and judge it against any bar later.
  std::optional<FragmentBound> fragment_bound(const LibraryFragments& library,
                                              Binning binning = Binning::Exact);

  /// A spectrum of a fragment index, by its number there.
  struct IndexedFragments {
    std::uint32_t number;
    LibraryFragments fragments;
  };
  /// What fragment_bound() gives of each of `spectra`, in `bounds` in their order. They must be
  /// spectra that `index` was made of, each once. It sweeps the index for the m/z that reach the
  /// query, where it can, which costs far less than bounding each spectrum by all its m/z; the
  /// others it bounds one by one. Gives how many it swept for.
  std::size_t fragment_bounds(const FragmentIndex& index, Binning binning,
                              std::span<const IndexedFragments> spectra,
                              std::span<std::optional<FragmentBound>> bounds);
  /// Whether fragment_bounds() sweeps for the spectra of this binning that the index sweeps(), and
  /// whose precursor is known where the search has a second pass: those it does not, a caller may
  /// as well screen by mark_reaching() first.
  bool can_sweep(Binning binning);

 private:
  class Search;
  std::unique_ptr<Search> search_;
};

}  // namespace radida::msms
