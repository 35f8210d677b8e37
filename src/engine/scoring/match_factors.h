// The match factors of spectra at unit resolution: squared cosines of square-rooted abundances.
//
// The identity searches weigh each peak by its m/z and blend in how well the ratios of neighbouring
// peaks agree. The neutral-loss search aligns the spectra at their molecular weights. The search of
// an MS/MS spectrum among EI spectra takes fourth roots and leaves the precursor out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "storage/spectrum/record.h"
#include "storage/spectrum/search_options.h"

namespace radida::engine {

/// In percent.
struct MatchFactors {
  double match = 0.0;
  double reverse = 0.0;  ///< over the m/z values at which the library spectrum has a peak
  double partial = 0.0;  ///< over those at which the query has one
  int matched_peaks = 0;
};

/// Prepares a query once and compares it with any number of spectra, without allocating.
class PeakComparison {
 public:
  /// Neither argument has to outlive the comparison. The query must have a used peak.
  PeakComparison(const SpectrumRecord& query, const SearchOptions& options);

  /// `used_peaks`, at least one, are the leading peaks of `library` that count.
  MatchFactors compute_match_factors(const SpectrumRecord& library, int used_peaks);

 private:
  struct QueryPeak {
    std::int64_t mz = 0;
    double abundance = 0.0;
    double root = 0.0;
    double norm_term = 0.0;
    // Of the comparison at hand:
    double library_abundance = 0.0;
    int place = 0;  ///< among the query's peaks that count
  };

  struct SharedPeak {
    std::size_t query_index = 0;
    int library_place = 0;  ///< among the library's peaks that count
  };

  /// In the library spectrum's m/z values.
  struct Alignment {
    std::int64_t start = 0;
    std::int64_t query_shift = 0;
  };

  struct Sums;

  std::optional<Alignment> align(const SpectrumRecord& library, int used_peaks) const;
  std::int64_t start_mz(std::int64_t library_first) const;
  std::size_t first_query_peak_from(std::int64_t mz) const;
  std::size_t query_index(std::int64_t mz) const;

  void sum_library_peaks(const SpectrumRecord& library, int used_peaks, Alignment alignment,
                         Sums& sums);
  void sum_query_peaks(Alignment alignment, Sums& sums);
  void sum_shared_peaks(Sums& sums) const;

  /// A pair of peaks counts when either is above its floor.
  bool counts(double query, double library) const;
  double root(double abundance) const;
  double mz_weight(std::int64_t mz) const;
  double norm_term(std::int64_t mz, double abundance) const;

  SearchLetter letter_;
  OptionNumber min_mz_;
  std::int64_t search_mass_;
  std::int64_t precursor_ = 0;
  double query_floor_ = 1.0;
  double library_floor_ = 1.0;

  /// Ends with an empty peak beyond all others, which stands for "the query has none there".
  std::vector<QueryPeak> query_;
  std::vector<std::uint16_t> index_by_mz_;
  std::vector<SharedPeak> shared_;
};

}  // namespace radida::engine
