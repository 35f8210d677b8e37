// Scores library spectra against the query of one search, whatever its kind.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/scoring/hit_values.h"
#include "engine/scoring/match_factors.h"
#include "engine/scoring/query_ri.h"
#include "msms/matcher.h"

namespace radida::engine {

/// The molecular weight that the search gives the query; 0 when it has none.
std::uint32_t query_weight(const SpectrumRecord& query, const SearchOptions& options);

/// What the MS/MS engine is told about a library spectrum beyond its record.
struct MsmsExtras {
  const MzbinRecord* mzbin = nullptr;
  msms::Binning binning = msms::Binning::Exact;
  msms::MatchedPeakList* shifted_peaks = nullptr;
  /// A match factor (percent) below which the spectrum is of no use: then it may score all zero.
  double bar = 0.0;
};

class Scorer {
 public:
  /// `options` must outlive the scorer. The MS/MS engine may give the query its charge.
  /// A hybrid search applies the retention-index penalty only if `columns` show the score without
  /// it.
  Scorer(SpectrumRecord& query, const SearchOptions& options, QueryRi ri,
         std::span<const Column> columns);

  bool needs_retention_indexes() const { return ri_.needs_library_values(); }

  /// All zero when either spectrum has no peak.
  HitValues score_library_spectrum(SpectrumRecord& library, const MsmsExtras& extras = {});

  /// Whether an MS/MS search may score a spectrum whose record holds no more than its precursor,
  /// charge, polarity and nominal peaks, with its peak lines parsed before.
  bool reads_only_peaks() const {
    return matcher_ && options_.letter == SearchLetter::Msms && matcher_->reads_only_peaks();
  }

  /// As score_library_spectrum() of the whole record, which had accurate peaks in some form when
  /// `has_accurate_peaks`, and peak lines when `lines` are given. Only where reads_only_peaks().
  HitValues score_parsed_spectrum(SpectrumRecord& library, const msms::ParsedPeakLines* lines,
                                  bool has_accurate_peaks, msms::Binning binning, double bar = 0.0);

  /// For an MS/MS search: false only when scoring that spectrum, without an mzbin record, would
  /// give all zero, or a match factor below `bar` (percent).
  bool may_match(const msms::LibraryFragments& library, msms::Binning binning, double bar = 0.0) {
    return matcher_ && matcher_->may_match(library, binning, bar);
  }

  /// As Matcher::can_mark(); false without a matcher.
  bool can_mark(msms::Binning binning) { return matcher_ && matcher_->can_mark(binning); }
  /// As Matcher::mark_reaching(); false without a matcher.
  bool mark_reaching(const msms::FragmentIndex& index, msms::Binning binning,
                     std::vector<std::uint8_t>& marks) {
    return matcher_ && matcher_->mark_reaching(index, binning, marks);
  }

  /// As Matcher::fragment_bound(): nothing where may_match() is false with no bar, else the bound,
  /// whose value a bar above 0 must exceed to make it false.
  std::optional<msms::FragmentBound> fragment_bound(const msms::LibraryFragments& library,
                                                    msms::Binning binning) {
    if (!matcher_) return std::nullopt;
    return matcher_->fragment_bound(library, binning);
  }
  /// As Matcher::can_sweep(); false without a matcher.
  bool can_sweep(msms::Binning binning) { return matcher_ && matcher_->can_sweep(binning); }
  /// As Matcher::fragment_bounds(); nothing for each without a matcher.
  void fragment_bounds(const msms::FragmentIndex& index, msms::Binning binning,
                       std::span<const msms::Matcher::IndexedFragments> spectra,
                       std::span<std::optional<msms::FragmentBound>> bounds) {
    if (matcher_) {
      matcher_->fragment_bounds(index, binning, spectra, bounds);
    } else {
      std::ranges::fill(bounds, std::nullopt);
    }
  }

 private:
  HitValues compare_peaks(const SpectrumRecord& library, int used_peaks);
  HitValues compare_hybrid(SpectrumRecord& library, const MsmsExtras& extras);
  HitValues compare_msms(SpectrumRecord& library, const MsmsExtras& extras);
  std::int64_t weight_difference(const SpectrumRecord& library) const;

  const SearchOptions& options_;
  QueryRi ri_;
  std::uint32_t query_weight_;
  bool shows_match_without_ri_;
  // At most one of the two; neither for a query without peaks.
  std::optional<PeakComparison> peaks_;
  std::optional<msms::Matcher> matcher_;
};

}  // namespace radida::engine
