// The query of a search, prepared once for all its comparisons.
#include "msms/spectra/query.h"

#include <algorithm>

#include "msms/peptide/ion_weights.h"
#include "storage/spectrum/stored_number.h"

namespace radida::msms {
namespace {

// Turns a query record and the search options into limits, a prefilter profile and peak bins. The
// constructor's steps build on each other: the limits come first because the intensity floor, the
// profile and the binning all read them, and the low limit is adapted last because it needs the
// first peak that those passes found. Accurate peaks fill the bins when the record has them and
// the search is not hybrid, otherwise nominal ones do, while the profile is built from nominal
// peaks either way.
constexpr Tolerance kNominalTolerance{50.0F};
constexpr Limit kAnyIntensity{1e-6, 1};
/// Above the base peak of a spectrum as it should be scaled.
constexpr double kAboveBasePeak = 1000.0;

Limit limit_of(const OptionNumber& number) { return {number.value, number.rounded()}; }

Precursor precursor_of(SpectrumRecord& record, const SearchOptions& options, bool hybrid) {
  if (hybrid) {
    return Precursor::of_molecular_weight(options.search_mass > 1 ? options.search_mass
                                                                  : std::uint32_t{record.mw});
  }
  const std::uint32_t stated = options.msms.precursor_mz;
  const std::uint32_t own = record.precursor_mz;
  // An m/z from the options replaces the record's own, but the charge is still the record's, and
  // settling it may write to the record.
  return Precursor::of_stored_value(is_at_least_one(stated) ? stated : own, settled_charge(record));
}

/// In ascending m/z, in whatever order the host gave them. A line without a tab has no intensity.
std::vector<AccuratePeak> accurate_peaks_of(const SpectrumRecord& record) {
  const AccuratePeaks source(record);
  std::vector<AccuratePeak> peaks;
  peaks.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    std::optional<AccuratePeak> peak = source.peak(i);
    if (source.form() == PeakForm::Text && source.line(i).find('\t') == std::string_view::npos) {
      continue;
    }
    if (!peak) continue;
    // Peak lines of library spectra are raised by the same factor, so equal text on both sides
    // stays equal.
    if (source.form() != PeakForm::Packed) peak->mz *= kOneBitUp;
    peaks.push_back(*peak);
  }
  if (!std::ranges::is_sorted(peaks, {}, &AccuratePeak::mz)) {
    // Binning stops at the first peak above the high limit, so it relies on this order. Peaks of
    // equal m/z keep the order they came in.
    std::ranges::stable_sort(peaks, {}, &AccuratePeak::mz);
  }
  return peaks;
}

/// That percentage of the weakest accurate peak; without one, the weakest nominal peak itself.
double relative_floor(const std::vector<AccuratePeak>& accurate, const NominalPeaks& nominal,
                      double high_mz, double percent) {
  double weakest = kAboveBasePeak;
  for (const AccuratePeak& peak : accurate) {
    if (peak.intensity > 0.0) weakest = std::min(weakest, peak.intensity);
    if (peak.mz > high_mz) break;
  }
  // Still at the starting value means that no accurate peak had an intensity between 0 and 1000.
  // Otherwise, 5 percent of a weakest peak of 20 gives a floor of 1.
  if (weakest < kAboveBasePeak) return percent / 100.0 * weakest;
  for (int i = 0; i < nominal.size(); ++i) {
    const auto intensity = static_cast<double>(nominal[i].intensity);
    if (intensity > 0.0) weakest = std::min(weakest, intensity);
  }
  return weakest < kAboveBasePeak ? weakest : 0.0;
}

}  // namespace

// Members are initialized in the order of their declaration, whatever the order here, so
// `precursor` must be declared before `exclusion` and `damps_losses`, which read it.
Query::Query(SpectrumRecord& record, const SearchOptions& options, const Settings& settings)
    : precursor(precursor_of(record, options, settings.hybrid)),
      exact_mass(stated_exact_mass(record)),
      exclusion(settings.hybrid ? ExclusionWindow{}
                                : ExclusionWindow::around(precursor, settings.msms)),
      damps_losses(settings.scheme != Scheme::None && precursor.is_known()),
      is_nominal(settings.hybrid || AccuratePeaks(record).empty()),
      exact_bins(BinAxis(settings.hybrid ? kNominalTolerance : settings.msms.product_tolerance)) {
  if (!settings.hybrid && settings.scheme == Scheme::None) {
    if (const auto axis = BinAxis::mixed(settings.msms.product_tolerance)) {
      mixed_bins.emplace(*axis);
    }
  }
  set_limits(options, settings);

  const NominalPeaks nominal(record);
  const auto accurate = is_nominal ? std::vector<AccuratePeak>{} : accurate_peaks_of(record);
  min_library_intensity = options.relative_floor ? relative_floor(accurate, nominal, high_mz.exact,
                                                                  options.min_abundance.value)
                                                 : min_intensity.exact;

  build_profile(nominal);
  if (is_nominal) {
    bin_nominal_peaks(nominal);
  } else {
    bin_accurate_peaks(accurate);
  }
  adapt_low_limit();
}

void Query::set_limits(const SearchOptions& options, const Settings& settings) {
  // With a relative floor, min_abundance is a percentage and cannot serve as an intensity as well.
  const bool has_minimum =
      !settings.hybrid && !options.relative_floor && options.min_abundance.value > 1.0;
  min_intensity = has_minimum ? limit_of(options.min_abundance) : kAnyIntensity;

  low_option = limit_of(options.min_mz);
  // An option of 0 or below leaves low_mz as it is until adapt_low_limit(), once the first peak is
  // known.
  if (low_option.exact > 0.0) low_mz = low_option;

  high_mz = limit_of(options.max_mz);
  const double highest = exact_bins.axis().scale().highest_usable_mz();
  if (high_mz.exact == 0.0 || high_mz.exact > highest) {
    high_mz = {highest, saturate<std::int32_t>(highest)};
  }
}

void Query::build_profile(const NominalPeaks& nominal) {
  const int first = nominal.find([this](NominalPeak peak) {
    return peak.mz >= low_mz.whole && peak.intensity >= min_intensity.whole &&
           !exclusion.holds_nominal(peak.mz);
  });
  for (int i = first; i < nominal.size() && nominal[i].mz < high_mz.whole; ++i) {
    const std::int64_t mz = nominal[i].mz;
    const auto intensity = static_cast<double>(nominal[i].intensity);
    if (mz < 1 || exclusion.holds_nominal(mz) || intensity < min_intensity.exact) continue;
    profile.add(mz, intensity);
    profile_end = mz + 1;
  }
  // Something was added, so `first` is a valid index; with an empty profile it could equal size().
  if (profile_end > 0) first_mz.whole = nominal[first].mz;
}

void Query::bin_accurate_peaks(const std::vector<AccuratePeak>& accurate) {
  auto peak = std::ranges::find_if(accurate, [this](const AccuratePeak& candidate) {
    return candidate.intensity >= min_intensity.exact && candidate.mz >= low_mz.exact;
  });
  // Taken before the exclusion test, so a first peak inside the window still marks where the query
  // starts.
  if (peak != accurate.end()) first_mz.exact = peak->mz;
  for (; peak != accurate.end() && peak->mz <= high_mz.exact; ++peak) {
    if (!exclusion.holds_query_peak(peak->mz)) add_peak(*peak);
  }
}

void Query::bin_nominal_peaks(const NominalPeaks& nominal) {
  const int first = nominal.find([this](NominalPeak peak) {
    return peak.intensity >= min_intensity.whole && static_cast<double>(peak.mz) >= low_mz.exact &&
           !exclusion.holds_nominal(peak.mz);
  });
  for (int i = first; i < nominal.size(); ++i) {
    const AccuratePeak peak{static_cast<double>(nominal[i].mz),
                            static_cast<double>(nominal[i].intensity)};
    if (i == first) first_mz.exact = peak.mz;
    if (peak.mz > high_mz.exact) break;
    // A peak below the last one kept is dropped: of 100, 102 and 101, the last is left out, and
    // `peaks` stays ascending.
    const bool in_order = peaks.empty() || peak.mz >= peaks.back().mz;
    if (in_order && !exclusion.holds_nominal(nominal[i].mz)) add_peak(peak);
  }
}

void Query::add_peak(AccuratePeak peak) {
  // The searches for a first peak vouch for that one alone, so those after it are tested here.
  if (peak.intensity < min_intensity.exact) return;
  const double intensity =
      damps_losses ? neutral_loss_weight(peak.intensity, peak.mz - precursor.mz) : peak.intensity;
  // The peak keeps its own intensity; only the bins receive the weighted one.
  peaks.push_back(peak);
  exact_bins.add(peak.mz, intensity);
  if (mixed_bins) mixed_bins->add(peak.mz, intensity);
}

void Query::adapt_low_limit() {
  if (low_option.exact > 0.0) return;
  // With an option of -120, a first peak at 100 becomes the low limit itself, while one at 130
  // leaves the limit at 120. A positive option has already cut the peaks and stands as set.
  low_mz_is_first_peak = low_option.exact == 0.0 || first_mz.exact <= -low_option.exact;
  low_mz = low_mz_is_first_peak ? first_mz : Limit{-low_option.exact, -low_option.whole};
}

}  // namespace radida::msms
