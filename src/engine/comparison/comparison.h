// The comparison loop: each candidate is read, filtered, scored and, if it is good enough, kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/comparison/entry_bar.h"
#include "engine/comparison/precursor_window.h"
#include "engine/comparison/search.h"
#include "engine/constraints/candidate_reader.h"
#include "engine/hits/hit_store.h"
#include "engine/scoring/scorer.h"

namespace radida::engine {

// How many hits a search keeps.
inline constexpr std::size_t kShortHitList = 100;
inline constexpr std::size_t kLongHitList = 400;

/// Compares the candidates that a presearch has found. Unless the list is to be in their order,
/// they are first sorted in place, so that each library is read from front to back.
SearchOutcome compare_candidate_list(const Search& search, std::span<Locator> candidates);

/// The search's constraints without those that do not apply to it. Nothing when it has none.
Result<std::optional<Constraints>> constraints_of(const Search& search);

/// One run of the loop.
class Comparison {
 public:
  /// `search` must outlive it. `candidate_count` is for the progress reports, which begin here.
  Comparison(const Search& search, std::optional<Constraints> constraints, std::size_t capacity,
             std::uint64_t candidate_count);
  Comparison(const Comparison&) = delete;
  Comparison& operator=(const Comparison&) = delete;

  /// A hint that these candidates are to come.
  void expect(std::span<const Locator> candidates);

  /// Where `candidates` are all that compare() will be given, in that order, and none can fail to
  /// come, scores first the few that the FragmentCache holds and that look likeliest to be listed,
  /// so that the bar stands high from the first candidate on. Each is kept at its own place in the
  /// walk, so nothing that a host sees changes (see docs/msms-matching.md). To be called before the
  /// first compare(), and only then.
  void score_ahead(std::span<const Locator> candidates);

  /// False when no further candidate is wanted. By reference: most candidates are passed over on
  /// what was screened of them, without a look at the locator.
  bool compare(const Locator& candidate);

  /// Completes the list. To be called once.
  SearchOutcome finish();

  ProgressTracker& tracker() { return tracker_; }

 private:
  /// A spectrum's values, and whether it scored anything before a subset penalty.
  struct Rated {
    HitValues values;
    bool scored;
  };
  /// What score_ahead() found of a candidate, so that the walk need not find it again.
  struct Screened {
    bool kept;  ///< by the FragmentCache; else the rest is unknown
    bool comparable;
    std::uint32_t number;  ///< KeptFragments::number, if kept
    /// As Scorer::fragment_bound() gives it.
    std::optional<msms::FragmentBound> bound;
  };
  /// A spectrum scored ahead of the walk, to be kept when the walk comes to it.
  struct ScoredAhead {
    std::size_t place;  ///< among the candidates
    Rated rated;
  };

  Status read(Locator& candidate);
  bool is_comparable(const SpectrumRecord& spectrum) const;
  /// As is_comparable() would find from the record.
  bool is_comparable(const KeptFragments& kept) const;
  std::optional<KeptFragments> recall_kept(Locator candidate);
  /// False only for a kept spectrum of which no fragment reaches the query, as the cache's
  /// fragment index tells; may_match() and fragment_bound() would then find nothing.
  bool may_reach(const KeptFragments& kept, msms::Binning binning);
  /// Looks at each candidate for score_ahead(), and bounds the kept ones from their fragments.
  void screen(std::span<const Locator> candidates);
  /// False where a recall let the cache go of the spectra recalled before, and with them of what
  /// it screened so far.
  bool screen_once(std::span<const Locator> candidates);
  /// The cache's fragment index, where this search can screen spectra by it; else null.
  const msms::FragmentIndex* fragment_index_for(msms::Binning binning);
  bool passes_over(Locator candidate, const KeptFragments& kept);
  /// The same, of a kept spectrum that score_ahead() has screened.
  bool passes_over(const Screened& screened);
  void remember_compared(std::int8_t stored_charge);
  /// A kept spectrum is scored from what the cache holds, and not read.
  void score_and_keep(Locator locator, const KeptSpectrum* kept = nullptr);
  /// Scores the spectrum that the reader holds and tells the bar and the count of spectra that
  /// scored: once for each spectrum, whenever it is scored.
  Rated rate(Locator locator, const KeptSpectrum* kept);
  /// Counts the spectrum as compared and admits it to the store: at its place in the walk.
  void keep(Locator locator, const Rated& rated, std::int8_t stored_charge,
            const KeptSpectrum* kept);
  HitValues score(SpectrumRecord& spectrum, int library, const KeptSpectrum* kept);
  /// As binning_for() gives it, which depends on nothing that changes during the search.
  msms::Binning binning_of(int library) const;
  std::optional<std::string> peptide_to_annotate();
  HitName msms_name();

  const Search& search_;
  std::uint32_t precursor_;
  std::optional<MzWindow> window_;
  /// By library number, for the spectra compared one by one.
  std::vector<msms::Binning> binnings_;
  Unscored unscored_;
  std::size_t structure_steps_;  ///< what finding all structures counts for in the progress

  Scorer scorer_;
  CandidateReader reader_;
  bool uses_cache_;
  HitStore store_;
  /// Null unless spectra that cannot score may be passed over.
  FragmentCache* fragments_;
  /// How many of the best hits are to be listed; once so many have scored, an unmatched spectrum
  /// cannot be among them.
  std::size_t room_;
  std::size_t scored_above_zero_ = 0;
  /// Unset unless spectra that cannot be listed may be passed over.
  std::optional<EntryBar> bar_;
  /// Of the spectra in the fragment index, by their numbers there, those that the query may
  /// reach in one binning; made when a search first asks.
  struct ReachMarks {
    std::uint64_t generation;  ///< of the cache whose numbers they are
    bool known;                ///< else every spectrum may reach
    std::vector<std::uint8_t> marks;
  };
  std::array<std::optional<ReachMarks>, 2> reach_marks_;  ///< by binning
  /// By place, where score_ahead() has looked at the candidates.
  std::vector<Screened> screened_;
  /// By place; those before `next_ahead_` have been kept.
  std::vector<ScoredAhead> ahead_;
  std::size_t next_ahead_ = 0;
  std::size_t place_ = 0;  ///< of the candidate that compare() is given next
  ProgressTracker tracker_;
  SearchOutcome outcome_;
};

}  // namespace radida::engine
