// Scores library spectra against the query of one search.
#include "engine/scoring/scorer.h"

#include <algorithm>
#include <utility>

#include "engine/scoring/msms_values.h"
#include "engine/scoring/ri_penalty.h"
#include "engine/scoring/used_peaks.h"
#include "storage/library/records/mzbin_record.h"

namespace radida::engine {
namespace {

/// A further CH2 group, 14 mass units, adds 100 to a retention index.
constexpr double kRiPerMassUnit = 100.0 / 14.0;

bool has_accurate_peaks(const SpectrumRecord& library, const MzbinRecord* mzbin) {
  return library.peak_lines_count != 0 || (mzbin != nullptr && !mzbin->peak_data.empty());
}

}  // namespace

// A search mass above 1 wins over the weight in the query's record. In both, 0 and 1 mean no
// weight: a search mass of 1 with a record weight of 180 gives 180.
std::uint32_t query_weight(const SpectrumRecord& query, const SearchOptions& options) {
  if (options.search_mass > 1) return options.search_mass;
  return query.mw > 1 ? query.mw : 0;
}

Scorer::Scorer(SpectrumRecord& query, const SearchOptions& options, QueryRi ri,
               std::span<const Column> columns)
    : options_(options),
      ri_(std::move(ri)),
      query_weight_(query_weight(query, options)),
      shows_match_without_ri_(std::ranges::count(columns, Column::MatchWithoutRi) > 0) {
  // A query without used peaks leaves both engines empty, and score_library_spectrum() then falls
  // through to all zero.
  if (count_used_peaks(options, query) == 0) return;
  if (options.letter == SearchLetter::Msms || options.letter == SearchLetter::Hybrid) {
    matcher_.emplace(query, options);
  } else {
    peaks_.emplace(query, options);
  }
}

HitValues Scorer::score_library_spectrum(SpectrumRecord& library, const MsmsExtras& extras) {
  const int used_peaks = count_used_peaks(options_, library);
  if (matcher_ && options_.letter == SearchLetter::Msms) {
    // Accurate peaks alone admit a spectrum here, even with no nominal peak to use. The other
    // searches stop at a count of 0 below.
    const bool has_peaks = used_peaks > 0 || has_accurate_peaks(library, extras.mzbin);
    return has_peaks ? compare_msms(library, extras) : HitValues{};
  }
  if (used_peaks == 0) return {};
  if (matcher_) return compare_hybrid(library, extras);
  return peaks_ ? compare_peaks(library, used_peaks) : HitValues{};
}

// The matcher is dereferenced unchecked, so the caller must have seen reads_only_peaks() return
// true.
HitValues Scorer::score_parsed_spectrum(SpectrumRecord& library, const msms::ParsedPeakLines* lines,
                                        bool has_accurate_peaks, msms::Binning binning,
                                        double bar) {
  if (count_used_peaks(options_, library) == 0 && !has_accurate_peaks) return {};
  return msms_hit_values(matcher_->match_parsed(library, lines, binning, bar), options_);
}

HitValues Scorer::compare_peaks(const SpectrumRecord& library, int used_peaks) {
  const MatchFactors factors = peaks_->compute_match_factors(library, used_peaks);
  const std::optional<RiMatch> ri = ri_penalty(library, ri_);
  const double penalty = ri ? ri->penalty : 0.0;

  // The penalty is in tenths of the scale that the factors use, hence the 0.1: a match of 85.0
  // with a penalty of 50 becomes 80.0, and one of 3.0 stops at 0. The reverse and partial factors
  // go unpenalised.
  HitValues values{.scores = {.match = in_tenths(std::max(factors.match - 0.1 * penalty, 0.0)),
                              .reverse = in_tenths(factors.reverse),
                              .ranking_reverse = in_tenths(factors.reverse),
                              .partial = in_tenths(factors.partial)}};
  ColumnValues& columns = values.columns;
  columns.set(Column::PartialDot, values.scores.partial);
  columns.set(Column::PartialMatch, values.scores.partial);
  columns.set(Column::MatchedPeaks, factors.matched_peaks);
  columns.set(Column::Ri, ri_column_value(library, ri_, ri));
  if (ri_.penalised) {
    columns.set(Column::MatchWithoutRi, std::min(in_tenths(factors.match), kHighestShownScore));
  }
  if (options_.letter == SearchLetter::NeutralLoss || options_.letter == SearchLetter::MsmsInEi) {
    columns.set(Column::DeltaMass, static_cast<double>(weight_difference(library)));
  }
  return values;
}

HitValues Scorer::compare_hybrid(SpectrumRecord& library, const MsmsExtras& extras) {
  HitValues values = compare_msms(library, extras);
  // A query 28 units heavier than the library compound gives a shift of 200. ri_penalty() takes
  // that off the query's indexes, and the estimate below adds it to the library's: 1200 becomes
  // 1400.
  const auto shift =
      round_half_up<std::int64_t>(static_cast<double>(weight_difference(library)) * kRiPerMassUnit);
  const std::optional<RiMatch> ri = ri_penalty(library, ri_, shift);
  values.columns.set(Column::Ri, ri_column_value(library, ri_, ri));
  if (ri)
    values.columns.set(Column::EstimatedQueryRi, static_cast<double>(ri->index.value + shift));

  if (ri_.penalised && shows_match_without_ri_) {
    // A reference, so the order counts: the column takes the score before the penalty lowers it.
    // The score is already in tenths here, so the penalty comes off whole, unlike in
    // compare_peaks().
    std::int16_t& match = values.scores.match;
    values.columns.set(Column::MatchWithoutRi, std::min(match, kHighestShownScore));
    if (ri) match = saturate<std::int16_t>(std::max(match - ri->penalty, 0.0));
  }
  return values;
}

HitValues Scorer::compare_msms(SpectrumRecord& library, const MsmsExtras& extras) {
  return msms_hit_values(
      matcher_->match(library, extras.mzbin, extras.binning, extras.shifted_peaks, extras.bar),
      options_);
}

// Positive when the query is heavier. The subtraction is done in 64 signed bits, since an unsigned
// one would wrap for a heavier library compound. If either side has no weight the result is 0, and
// so is the hybrid index shift.
std::int64_t Scorer::weight_difference(const SpectrumRecord& library) const {
  return query_weight_ != 0 && library.mw > 1 ? std::int64_t{query_weight_} - library.mw : 0;
}

}  // namespace radida::engine
