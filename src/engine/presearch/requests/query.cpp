// The query as a presearch sees it, and the prefilter that silences its precursor.
#include "engine/presearch/requests/query.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/comparison/precursor_window.h"
#include "engine/presearch/requests/key_request.h"
#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

// Without a positive width or tolerance there is no prefilter, even when the precursor is to be
// excluded.
bool asks_for_prefilter(const SearchOptions& options) {
  const MsmsOptions& msms = options.msms;
  const bool has_width = msms.exclusion_width && msms.exclusion_width->hundredths > 0.0F;
  return options.letter == SearchLetter::Msms && msms.exclude_precursor &&
         (has_width || msms.precursor_tolerance.hundredths + msms.product_tolerance.hundredths > 0);
}

/// All that may have been stored as this value.
Window<double> span_of(std::uint32_t stored_value) {
  // The two forms differ in precision: a packed value reaches one step to either side, while
  // hundredths reach almost half a hundredth. A stored 50000 spans 499.99500001 to 500.00499999.
  if (!is_hundredths(stored_value)) {
    return {packed_f32_to_dbl(stored_value - 1), packed_f32_to_dbl(stored_value + 1)};
  }
  constexpr double kAlmostHalf = 0.499999;
  return {(stored_value - kAlmostHalf) / 100.0, (stored_value + kAlmostHalf) / 100.0};
}

/// Binary peaks with a line array, and fewer accurate peaks than nominal ones, are left alone.
bool prefilter_reaches_accurate_peaks(const PresearchQuery& query) {
  return query.record.peak_lines_count >= query.record.num_peaks &&
         (query.accurate_form == PeakForm::Text || query.record.peak_lines == nullptr);
}

void silence_precursor(PresearchQuery& query) {
  const std::uint32_t precursor = search_precursor(query.record, query.options.msms);
  // A precursor below 1 gives nothing to centre a window on, so all peaks keep their intensities.
  if (!is_at_least_one(precursor)) return;
  const std::int32_t nominal = round_half_up(stored_value_to_dbl(precursor));
  const double tolerance = mz_tolerance(nominal, query.options.msms);

  for (PresearchQuery::NominalPeak& peak : query.nominal) {
    // Nominal peaks are compared in whole units: a tolerance of 0.4 rounds to 0 and silences the
    // precursor's own m/z alone, while 0.5 rounds to 1 and takes both neighbours too. Peaks are
    // set to 0 and not erased, so the list keeps its length and order.
    if (std::abs(peak.mz - nominal) <= round_half_up(tolerance)) peak.abundance = 0;
  }
  if (!prefilter_reaches_accurate_peaks(query)) return;
  const Window<double> span = span_of(precursor);
  const Window<double> window{span.low - tolerance, span.high + tolerance};
  for (AccuratePeak& peak : query.accurate) {
    if (window.contains(peak.mz)) peak.intensity = 0.0;
  }
}

}  // namespace

// The minimum abundance reads the member options, so options must stay declared before it in the
// struct.
PresearchQuery::PresearchQuery(const SpectrumRecord& spectrum, const SearchOptions& search_options)
    : record(spectrum),
      options(search_options),
      min_abundance(options.relative_floor ? OptionNumber{1.0} : options.min_abundance) {
  nominal.reserve(static_cast<std::size_t>(record.num_peaks));
  for (int i = 0; i < record.num_peaks; ++i) nominal.push_back({record.mz[i], record.abundance[i]});
  // Other searches keep the form None, which makes usable_peaks fall back on the nominal peaks.
  if (options.letter != SearchLetter::Msms) return;

  const AccuratePeaks peaks(record);
  accurate_form = peaks.form();
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    if (const std::optional<AccuratePeak> peak = peaks.peak(i)) accurate.push_back(*peak);
  }
  // Must come last, since it changes both peak lists and reads the accurate form.
  if (asks_for_prefilter(options)) silence_precursor(*this);
}

double PresearchQuery::precursor() const {
  const std::uint32_t given = options.msms.precursor_mz;
  return stored_value_to_dbl(given != 0 ? given : record.precursor_mz);
}

// A positive exclusion width decides alone, even when it is narrower than the tolerances.
// Otherwise the wider tolerance counts, and a negative result becomes 0.
double mz_tolerance(double mz, const MsmsOptions& options) {
  if (options.exclusion_width && options.exclusion_width->hundredths > 0.0F) {
    return options.exclusion_width->at(mz);
  }
  return std::max({0.0, options.precursor_tolerance.at(mz), options.product_tolerance.at(mz)});
}

}  // namespace radida::engine
