// The score of peptides.
#include "msms/scoring/peptide_score.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/text.h"

namespace radida::msms {
namespace {

// Differences this small count as zero, which keeps them out of the divisors below.
constexpr double kRoundingError = 3.552713678800501e-15;

// Turns a percentage into odds, scales them and turns them back. With exponent 3 and factor 1, 80
// % over 2 peaks gives the weight 0.125 * 80 = 10 and the score 100 * 10 / (20 + 10) = 33.3; over
// 10 peaks it gives 74.5.
struct OddsRule {
  int exponent;  ///< how hard a spectrum of few peaks is penalised
  double factor;

  /// `peaks` is the query's total intensity in units of its strongest peak.
  double replicate_score(double percent, double peaks) const {
    const double spread = (peaks - 1.0) / peaks;
    // With a single peak the weight is 0, and a perfect match would give 0 / 0, so it is answered
    // here.
    if (spread < kRoundingError) {
      return std::abs(100.0 - percent) < 100.0 * kRoundingError ? 100.0 / factor : 0.0;
    }
    const double weight = std::pow(spread, exponent) * percent * factor;
    return 100.0 * weight / (100.0 - percent + weight);
  }
};

OddsRule odds_rule(const Comparison& comparison, double evalue) {
  const int length = comparison.peptide.length;
  // Short peptides are penalised harder: length 6 gives the exponent 4 and length 1 gives 9,
  // against the usual 3.
  const bool is_short = !comparison.settings.msms.evalue_scoring && length >= 1 && length <= 6;
  OddsRule rule{is_short ? 10 - length : 3, 1.0};
  if (comparison.has_labels && evalue > 0.0) {
    // The factor grows slowly as the e-value falls: 1e-4 gives about 1, and 1e-12 about 10.
    rule.factor = 1.0 / std::pow(evalue / (1.0 - evalue) * 10000.0, 0.125);
  }
  return rule;
}

/// When both base peaks are one pair, and enough else matches: the score of the rest. Else 0.
double score_without_base_peak(const Pass& pass, const Totals& totals, const OddsRule& rule) {
  const TopThree<double>& query = pass.top.query.weighted;
  const double library = pass.top.library.weighted[0];
  const MatchedPair& pair = pass.top.pairs[0];
  // The leading pair must lie within 0.1 % of the strongest peak on both sides, and at least four
  // other pairs must match.
  if (pass.matches.size() <= 4 || std::abs(pair.query - query[0]) >= 0.001 * query[0] ||
      std::abs(pair.library - library) >= 0.001 * library) {
    return 0.0;
  }
  const double query_peaks = totals.query / query[0];
  const double library_peaks = totals.library / library;
  // The first two are divisors under the roots below, and the second strongest query peak divides
  // the rest.
  if (std::min({library_peaks - 1.0, query_peaks - 1.0, query[1]}) <= kRoundingError) return 0.0;
  // In units of the base peaks their own pair contributes 100, which is taken off before dividing
  // by what remains. With 5 peaks on each side and a factor of 90, that is (5 * 90 - 100) / 4 =
  // 87.5.
  const double percent = (std::sqrt(library_peaks * query_peaks) * match_factor(totals) - 100.0) /
                         std::sqrt((library_peaks - 1.0) * (query_peaks - 1.0));
  return rule.replicate_score(percent, (totals.query - query[0]) / query[1]);
}

}  // namespace

double peptide_score(const Comparison& comparison, const Pass& pass, const Totals& totals,
                     double evalue) {
  const double strongest = pass.top.query.weighted[0];
  if (strongest <= 0.0) return 0.0;
  const OddsRule rule = odds_rule(comparison, evalue);
  // Taking the greater means that leaving out the base peaks can raise the score but never lower
  // it.
  return std::max(rule.replicate_score(match_factor(totals), totals.query / strongest),
                  score_without_base_peak(pass, totals, rule));
}

std::int32_t replicate_count(const Comparison& comparison, double dot_product) {
  constexpr std::int32_t kAssumed = 2;
  constexpr std::string_view kKey = " Nreps=";
  const Settings& settings = comparison.settings;
  if (settings.scheme != Scheme::Peptide || !settings.msms.weigh_replicates ||
      !comparison.query.damps_losses) {
    return 0;
  }
  if (dot_product <= 0.1) return kAssumed;
  const MzbinRecord* mzbin = comparison.mzbin;
  // A count in the record goes before one in the comment text.
  if (mzbin != nullptr && mzbin->replicates != MzbinRecord::kReplicatesNotGiven) {
    return mzbin->replicates;
  }
  const std::string_view comment = field_text(comparison.record.comment);
  // The key's leading space keeps it from matching the end of a longer word.
  const std::size_t at = comment.find(kKey);
  return at == kNotFound ? kAssumed : leading_int(comment.substr(at + kKey.size()));
}

}  // namespace radida::msms
