// What the comparison of two MS/MS spectra yields.
#pragma once

#include <array>
#include <cstdint>

namespace radida::msms {

/// The scores of one assignment of library peaks to query peaks, in percent: 0 to 100.
struct PassScores {
  double dot_product = 0.0;      ///< the cosine of the two spectra's square-rooted intensities
  double reverse = 0.0;          ///< the same without the query's unmatched peaks
  double score = 0.0;            ///< the match factor, by which hits are ranked
  double noise_corrected = 0.0;  ///< the dot product without most of the query's unmatched noise
  double partial = 0.0;          ///< "PSS": the dot product without the library's unmatched peaks
  double log_evalue = 0.0;       ///< log10 of the chance of so good a peptide match; 0: not known
  std::uint32_t matched_peaks = 0;
};

/// Backbone fragment peaks annotated and matched, then cleavage sites annotated and matched.
/// The second pass of a glycan search gives instead: Y-ion series present and matched, then the
/// percentages of the query's intensity that is unmatched and that the shifted Y ions explain.
using FragmentCoverage = std::array<std::uint16_t, 4>;

/// All zero when the spectra cannot be compared, or are too unlike to be worth it.
struct MatchResult {
  /// With a second pass, of the unshifted and the shifted matches together.
  PassScores primary;
  /// Of the unshifted matches alone: the "o." columns. Only with a second pass.
  PassScores unshifted;
  /// "PSS-Score": primary.score without the library's unmatched peaks. Only with the PSS option.
  double partial_score = 0.0;
  /// The query's neutral mass minus the library's. Only with a second pass.
  double delta_mass = 0.0;
  /// Whether the library spectrum's peak labels were used.
  bool annotated = false;
  /// Spectra behind the library's consensus spectrum; 0 unless replicates are to be weighed.
  std::int32_t replicates = 0;
  FragmentCoverage coverage{};
  FragmentCoverage unshifted_coverage{};  ///< only with a second pass

  bool matched() const { return primary.dot_product != 0.0; }
};

}  // namespace radida::msms
