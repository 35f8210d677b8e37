// The match factors of spectra at unit resolution: squared cosines of square-rooted abundances.
//
// The identity searches weigh each peak by its m/z and blend in how well the ratios of neighbouring
// peaks agree. The neutral-loss search aligns the spectra at their molecular weights. The search of
// an MS/MS spectrum among EI spectra takes fourth roots and leaves the precursor out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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
  /// A pair of peaks counts when either is strong, which is to be above its floor.
  struct QueryPeak {
    std::int64_t mz = 0;
    std::uint32_t abundance = 0;
    bool strong = false;
    double root = 0.0;
    std::uint64_t norm_term = 0;
    std::uint64_t strong_norm_from_here = 0;
    int strong_from_here = 0;
  };

  struct SharedPeak {
    const QueryPeak* query = nullptr;
    std::uint32_t library_abundance = 0;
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
  void index_query();
  /// The last of query_ when there is none.
  const QueryPeak& query_peak_at(std::int64_t mz) const;

  std::span<const SharedPeak> find_shared_peaks(const SpectrumRecord& library, int used_peaks,
                                                Alignment alignment, Sums& sums);
  void sum_shared_peaks(std::span<const SharedPeak> shared, Alignment alignment, Sums& sums) const;
  static void sum_neighbour_ratios(std::span<const SharedPeak> shared, Sums& sums);
  Sums sum_fourth_roots(const SpectrumRecord& library, int used_peaks, std::int64_t start) const;

  std::uint64_t mz_weight(std::int64_t mz) const { return weighs_by_mz_ ? mz : 1; }

  SearchLetter letter_;
  bool weighs_by_mz_;
  OptionNumber min_mz_;
  std::int64_t search_mass_;
  std::int64_t precursor_ = 0;
  std::uint32_t library_floor_ = 1;

  /// Ends with an empty peak beyond all others, which stands for "the query has none there".
  std::vector<QueryPeak> query_;
  std::vector<std::uint16_t> index_by_mz_;
  std::vector<SharedPeak> shared_;
};

}  // namespace radida::engine
