// From a matched pass to its scores.
#include "msms/scoring/pass_scores.h"

#include <algorithm>
#include <cmath>

#include "msms/scoring/combined_score.h"
#include "msms/scoring/damping.h"
#include "msms/scoring/intensity_classes.h"
#include "msms/scoring/peptide_score.h"
#include "msms/scoring/unmatched.h"

namespace radida::msms {
namespace {

/// Scores that overlook some peaks never claim a perfect match.
constexpr double kBestOneSided = 99.95;

// Both one-sided scores come from here too: passing 0 for a side's unmatched sum leaves that side
// only its matched peaks. The product needs no such term, as only pairs add to it.
Totals totals_of(const MatchSums& sums, double unmatched_query, double unmatched_library) {
  return {sums.query + unmatched_query, sums.library + unmatched_library, sums.product};
}

double unmatched_query_noise(const Pass& pass) {
  const double strongest = pass.top.query.weighted[0];
  // A pass whose strongest query bin is 0 would divide by zero, so its intensities are left as
  // they are.
  const double scale = strongest > 0.0 ? 1.0 / strongest : 1.0;
  double noise = 0.0;
  for (const BinState& bin : pass.bins) {
    // With a strongest bin of 1000, an unmatched bin of 2 has the fraction 0.002 and is noise by
    // two thirds; it adds 1.33, of which 1.0 is written off.
    if (!bin.matched) noise += noise_membership(bin.weighted * scale) * bin.weighted;
  }
  return kNoiseWrittenOff * noise;
}

/// Brings the scores within 0 to 100, whatever the spectra held. Those of a hybrid search are
/// squared, like the scores of the other searches of nominal spectra.
void finish(PassScores& scores, bool hybrid) {
  // A NaN fails the comparison with 0 and so ends as 0 too.
  for (double* score : {&scores.dot_product, &scores.reverse, &scores.score,
                        &scores.noise_corrected, &scores.partial}) {
    // A hybrid score of 80 becomes 64.
    if (hybrid) *score = *score * *score / 100.0;
    *score = *score > 0.0 ? std::min(*score, 100.0) : 0.0;
  }
}

}  // namespace

PassScores Scorer::score_msms_match(Pass& pass, const std::vector<bool>& matched_series) const {
  return scores_with(sum_unmatched_library(comparison, matched_series, pass), pass);
}

double Scorer::partial_spectrum_score(Pass& pass) const {
  // The strongest library peaks are gathered anew from the matches alone, since peptide_score()
  // measures the library's side by the strongest of them.
  pass.top.library = {};
  for (const Match& match : pass.matches) {
    pass.top.library.offer(pass.total(match, &LibraryPeak::weighted),
                           pass.total(match, &LibraryPeak::intensity));
  }
  return scores_with(0.0, pass).score;
}

PassScores Scorer::scores_with(double unmatched_library, Pass& pass) const {
  UnmatchedSums unmatched{sum_unmatched_query(comparison, claims, pass), unmatched_library};
  const Totals totals = totals_of(pass.sums, unmatched.query, unmatched.library);
  // Every score starts from the undamped totals; the branches below replace only some of them, so
  // a hybrid search outside the peptide scheme keeps the plain ones.
  const double plain = match_factor(totals);
  PassScores scores{
      .dot_product = plain,
      .reverse =
          std::min(match_factor(totals_of(pass.sums, 0.0, unmatched.library)), kBestOneSided),
      .score = plain,
      .noise_corrected = plain,
      .partial = std::min(match_factor(totals_of(pass.sums, unmatched.query, 0.0)), kBestOneSided),
      .log_evalue = evalue > 0.0 ? std::log10(evalue) : 0.0,
      .matched_peaks = static_cast<std::uint32_t>(pass.matches.size())};

  const Settings& settings = comparison.settings;
  if (settings.scheme == Scheme::Peptide) {
    scores.score = peptide_score(comparison, pass, totals, evalue);
  } else if (!settings.hybrid) {
    // This reads the bins' weighted intensities, so it must come before the damping changes them.
    unmatched.query_noise = unmatched_query_noise(pass);
    scores.noise_corrected =
        match_factor({totals.query - unmatched.query_noise, totals.library, totals.product});
    const bool is_damped = damp_dominant_peaks(comparison.bins(), unmatched, pass);
    // The totals are summed again because the damping works on both the pass and the unmatched
    // sums; the reverse, partial and noise-corrected scores keep the undamped ones.
    const CombinedScore combined = combine_score_probabilities(
        pass,
        {totals_of(pass.sums, unmatched.query, unmatched.library), is_damped, precursors_agree});
    scores.dot_product = combined.dot_product;
    scores.score = combined.score;
  }
  finish(scores, settings.hybrid);
  return scores;
}

}  // namespace radida::msms
