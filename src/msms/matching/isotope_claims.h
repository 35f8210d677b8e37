// Query bins that need no library peak to explain them: the isotope peaks of a peptide's fragments
// and of its precursor, and the surroundings of the precursor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "msms/comparison.h"
#include "msms/spectra/library_peak.h"

namespace radida::msms {

/// Keeps its memory from one comparison to the next.
class IsotopeClaims {
 public:
  /// Stronger `peaks` must come first: a bin takes only so many claims.
  void stake(const Comparison& comparison, std::span<const LibraryPeak> peaks);

  bool explains(std::size_t bin) const { return bin < bins_.size() && bins_[bin].is_explained(); }

 private:
  static constexpr int kHighestCharge = 8;

  struct BinClaims {
    /// By charge less one: which isotope peak of such an ion the bin would be; 0 for no claim.
    std::array<std::uint8_t, kHighestCharge> isotopes{};
    std::uint8_t claims_made = 0;
    bool excluded = false;

    bool is_explained() const { return excluded || isotopes != decltype(isotopes){}; }
    void add_charge_claim(int charge, int isotope);
  };

  void claim_isotopes(const BinnedSpectrum& binned, double mz, int charge);
  void exclude_isotopes(const BinnedSpectrum& binned, const Precursor& precursor);
  void exclude(BinnedSpectrum::IndexRange range);
  void verify_charges_by_isotopes(const Comparison& comparison);

  std::vector<BinClaims> bins_;  ///< empty when nothing is claimed
};

}  // namespace radida::msms
