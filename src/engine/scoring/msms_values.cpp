// Turning the MS/MS engine's result into the scores and columns of a hit.
#include "engine/scoring/msms_values.h"

#include <algorithm>
#include <cmath>

namespace radida::engine {
namespace {

/// The logarithm of the odds that a hit is right grows in a straight line with its score.
double odds_of(const msms::MatchResult& result, const MsmsOptions& options) {
  if (!result.matched()) return 0.0;
  constexpr double kPerfectScore = 99.95;
  const double score = result.primary.score;
  // With E-value scoring a score of 50 gives 0.0609 * 50 - 1.164 = 1.881, hence odds of about 38.
  // The two tests below replace the exponent at the ends of the scale, so they must come after it.
  double exponent = options.evalue_scoring ? 0.0609 * score - 1.164 : 0.0801 * score - 0.72331;
  if (score == 0.0) exponent = -10.0;
  if (score >= kPerfectScore) exponent = 99.0;
  return 0.5 * std::pow(10.0, exponent);
}

// The cases are tried in order, so switched-off annotation decides before the hybrid search does.
// Levels 1 to 126 take the noise-corrected score; 0, negative levels and 127 take the dot product.
double ranking_reverse(const msms::PassScores& scores, const SearchOptions& options) {
  if (options.msms.annotation_off) return scores.noise_corrected;
  if (options.letter == SearchLetter::Hybrid) return scores.reverse;
  const int level = options.msms.annotation_level;
  return level > 0 && level < INT8_MAX ? scores.noise_corrected : scores.dot_product;
}

// Caps only at the top: 100 percent becomes 999 instead of 1000, while values below 0 pass
// through.
double shown_score(double percent) { return std::min(in_tenths(percent), kHighestShownScore); }

ColumnValues columns_of(const msms::MatchResult& result, double odds,
                        const SearchOptions& options) {
  const bool hybrid = options.letter == SearchLetter::Hybrid;
  const bool second_pass = options.msms.second_pass();
  const msms::PassScores& primary = result.primary;
  const msms::PassScores& unshifted = result.unshifted;
  ColumnValues columns;
  // Whatever is not set here stays 0, which is also what the conditions below leave behind.
  columns.set(Column::Evalue, primary.log_evalue);
  columns.set(Column::MatchedPeaks, primary.matched_peaks);
  columns.set(Column::ReverseDot, in_tenths(primary.reverse));
  // The same partial score fills both columns, whichever of them is offered.
  columns.set(Column::PartialDot, in_tenths(primary.partial));
  columns.set(Column::PartialMatch, in_tenths(primary.partial));
  columns.set(Column::UnshiftedScore, shown_score(unshifted.score));
  columns.set(Column::UnshiftedDotProduct, shown_score(unshifted.noise_corrected));
  columns.set(Column::UnshiftedMatchedPeaks, unshifted.matched_peaks);
  columns.set(Column::DeltaMass, result.delta_mass);
  // Odds of 0 stand for no match and have no logarithm, so the column keeps its 0.
  if (!second_pass && odds > 0.0) columns.set(Column::TrueFalseQuery, std::log10(odds));
  if (!options.columns_chosen) columns.set(Column::PartialScore, in_tenths(result.partial_score));
  if (second_pass || hybrid)
    columns.set(Column::UnshiftedPartialMatch, in_tenths(unshifted.partial));
  if (options.msms.annotation_off || hybrid) {
    columns.set(Column::UnshiftedMatch, shown_score(unshifted.score));
    columns.set(Column::UnshiftedReverseMatch, shown_score(unshifted.reverse));
  }
  return columns;
}

}  // namespace

HitValues msms_hit_values(const msms::MatchResult& result, const SearchOptions& options) {
  // Computed once, so that the column's logarithm and the hundredfold value below agree. The
  // scores, unlike the capped columns, can reach 1000.
  const double odds = odds_of(result, options.msms);
  return {
      .scores = {.match = in_tenths(result.primary.score),
                 .reverse = in_tenths(result.primary.reverse),
                 .ranking_reverse = in_tenths(ranking_reverse(result.primary, options)),
                 .partial = in_tenths(result.primary.partial)},
      .columns = columns_of(result, odds, options),
      .odds = 100.0 * odds,
      .annotated = result.annotated,
      .replicates = result.replicates,
      .coverage = result.coverage,
      .unshifted_coverage = result.unshifted_coverage,
  };
}

}  // namespace radida::engine
