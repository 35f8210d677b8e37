// Query bins that need no library peak to explain them.
#include "msms/matching/isotope_claims.h"

#include <algorithm>
#include <cmath>

#include "msms/peptide/averagine.h"

namespace radida::msms {
namespace {

constexpr int kMostClaims = 3;
constexpr double kIsotopeSpacing = 1.0024;
/// Below this mass no isotope peak is stronger than the monoisotopic one.
constexpr double kHeavyPeptideMass = 1500.0;
/// Weaker peaks are too noisy to be held to the isotope pattern.
constexpr double kWeakestVerified = 100.0;

/// Within the tolerance, but never so far as to reach the next isotope peak.
BinnedSpectrum::IndexRange bins_at(const BinnedSpectrum& binned, double mz) {
  constexpr double kWidest = 0.4;
  const MzWindow window = binned.axis().window(mz);
  return binned.find_bins_in_range(
      {std::max(window.low, mz - kWidest), std::min(window.high, mz + kWidest)});
}

/// Visits the ion's isotope peaks, over two units of m/z, until the query lacks one.
template <typename Visit>
void for_each_isotope(const BinnedSpectrum& binned, double mz, int charge, Visit visit) {
  constexpr int kMostIsotopes = 7;
  for (int isotope = 1; isotope <= std::min(2 * charge, kMostIsotopes); ++isotope) {
    const auto range = bins_at(binned, mz + static_cast<double>(isotope) / charge);
    if (range.empty()) return;
    visit(isotope, range);
  }
}

/// Where the monoisotopic peak may be if the bin is that isotope peak.
BinWindow monoisotopic_bins(const BinScale& scale, const Bin& bin, int charge, int isotope) {
  const double offset = isotope * kIsotopeSpacing / charge;
  const double distance =
      (scale.logarithmic ? std::log(offset / bin.centre + 1.0) : offset) / scale.step;
  const double fraction = distance - std::floor(distance);
  const BinNumber expected = bin.number - saturate<std::int32_t>(std::floor(distance));
  if (fraction < 0.333) return {expected - 3, expected + 2};
  return {expected - (fraction <= 0.667 ? 2 : 3), expected + 1};
}

bool fits_isotope_pattern(const Comparison& comparison, const Bin& bin, int charge, int isotope) {
  const BinWindow window = monoisotopic_bins(comparison.axis().scale(), bin, charge, isotope);
  const IsotopeRatios ratios =
      averagine_isotope_ratios(comparison.axis().mz_at(static_cast<double>(window.high)) * charge);
  if (isotope >= std::ssize(ratios)) return false;
  const double expected = ratios[0] / ratios[isotope] * bin.intensity;
  const std::size_t first = comparison.binned.first_with_number(window.low, comparison.first_bin);
  for (const Bin& candidate : comparison.bins().subspan(first)) {
    if (candidate.number > window.high) break;
    if (candidate.intensity > 0.45 * expected && candidate.intensity < 2.2 * expected) return true;
  }
  return false;
}

MzWindow span_of(const ExclusionWindow& window, bool nominal) {
  if (!nominal) return {window.centre - window.half_width, window.centre + window.half_width};
  return {static_cast<double>(window.nominal_centre - window.nominal_half_width),
          static_cast<double>(window.nominal_centre + window.nominal_half_width)};
}

}  // namespace

void IsotopeClaims::stake(const Comparison& comparison, std::span<const LibraryPeak> peaks) {
  const Query& query = comparison.query;
  const BinnedSpectrum& binned = comparison.binned;
  const bool is_peptide_search = comparison.settings.scheme == Scheme::Peptide;
  // The query could not be cleared of its precursor's peaks, so the library's stands in.
  const bool borrows_window = !query.precursor.is_known() && comparison.exclusion.exists();
  bins_.assign(is_peptide_search || borrows_window ? binned.bins().size() : 0, {});

  if (is_peptide_search) {
    for (const LibraryPeak& peak : peaks) {
      const Ion ion = peak.annotation.ion;
      if (is_backbone(ion) || (ion == Ion::Loss && comparison.peptide.states_stability)) {
        claim_isotopes(binned, peak.mz, std::max<int>(peak.annotation.charge, 1));
      }
    }
    verify_charges_by_isotopes(comparison);
  }
  if (is_peptide_search && query.precursor.mz > 1.0) {
    if (comparison.settings.msms.exclude_precursor) {
      exclude_isotopes(binned, query.precursor);
    } else {
      claim_isotopes(binned, query.precursor.mz, query.precursor.absolute_charge());
    }
  }
  if (borrows_window) {
    exclude(binned.find_bins_in_range(span_of(comparison.exclusion, query.is_nominal)));
  }
}

void IsotopeClaims::BinClaims::add_charge_claim(int charge, int isotope) {
  if (charge > kHighestCharge || claims_made == kMostClaims || isotopes[charge - 1] != 0) return;
  isotopes[charge - 1] = static_cast<std::uint8_t>(isotope);
  ++claims_made;
}

void IsotopeClaims::claim_isotopes(const BinnedSpectrum& binned, double mz, int charge) {
  double monoisotopic = 0.0;
  for (const std::size_t bin : bins_at(binned, mz)) {
    monoisotopic = std::max(monoisotopic, binned.bins()[bin].intensity);
  }
  for_each_isotope(binned, mz, charge, [&](int isotope, BinnedSpectrum::IndexRange range) {
    if (charge * mz < kHeavyPeptideMass && binned.bins()[range.front()].intensity > monoisotopic) {
      return;
    }
    for (const std::size_t bin : range) bins_[bin].add_charge_claim(charge, isotope);
  });
}

void IsotopeClaims::exclude_isotopes(const BinnedSpectrum& binned, const Precursor& precursor) {
  for_each_isotope(binned, precursor.mz, precursor.absolute_charge(),
                   [this](int, BinnedSpectrum::IndexRange range) { exclude(range); });
}

void IsotopeClaims::exclude(BinnedSpectrum::IndexRange range) {
  for (const std::size_t bin : range) bins_[bin].excluded = true;
}

/// A strong bin keeps its claims only if the query's intensities bear one of them out.
void IsotopeClaims::verify_charges_by_isotopes(const Comparison& comparison) {
  for (std::size_t index = 0; index < bins_.size(); ++index) {
    const Bin& bin = comparison.bins()[index];
    if (bin.intensity < kWeakestVerified) continue;
    auto& isotopes = bins_[index].isotopes;
    bool holds = false;
    for (int charge = 1; charge <= kHighestCharge && !holds; ++charge) {
      const int isotope = isotopes[charge - 1];
      holds = isotope != 0 && fits_isotope_pattern(comparison, bin, charge, isotope);
    }
    if (!holds) isotopes = {};
  }
}

}  // namespace radida::msms
