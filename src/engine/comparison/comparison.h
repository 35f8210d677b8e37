// The comparison loop: each candidate is read, filtered, scored and, if it is good enough, kept.
#pragma once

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

  /// False when no further candidate is wanted.
  bool compare(Locator candidate);

  /// Completes the list. To be called once.
  SearchOutcome finish();

  ProgressTracker& tracker() { return tracker_; }

 private:
  Status read(Locator& candidate);
  bool is_comparable(const SpectrumRecord& spectrum) const;
  std::optional<KeptFragments> recall_kept(Locator candidate);
  bool passes_over(Locator candidate, const KeptFragments& kept);
  void remember_compared(std::int8_t stored_charge);
  /// A kept spectrum is scored from what the cache holds, and not read.
  void score_and_keep(Locator locator, const KeptSpectrum* kept = nullptr);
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
  ProgressTracker tracker_;
  SearchOutcome outcome_;
};

}  // namespace radida::engine
