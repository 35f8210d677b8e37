// The two ways in which readers gather the peaks of an entry.
#include "formats/readers/peak_collector.h"

#include <fmt/format.h>

#include "base/text.h"
#include "formats/text/number_text.h"

namespace radida::formats {

// The thresholds are converted to abundances once, so the peaks are compared in the same type.
PeakCollector::PeakCollector(const PeakCalibration& calibration, std::optional<int> mz_decimals)
    : calibration_(calibration),
      mz_decimals_(mz_decimals),
      threshold_(to_abundance(calibration.relative_threshold)),
      minimum_(to_abundance(calibration.min_abundance)) {
  constexpr std::size_t kUsualPeakCount = 120;
  pairs_.reserve(kUsualPeakCount);
}

void PeakCollector::add(double mz, std::string_view mz_text, double intensity,
                        std::string_view annotation) {
  const float abundance = add_nominal(mz, intensity);
  // This test also guarantees that the number of decimals dereferenced in the next step exists.
  if (wants_text(abundance)) {
    texts_.add(rounded_or_as_written(mz_text, *mz_decimals_), abundance, annotation);
  }
}

void PeakCollector::add(double mz, double intensity) {
  const float abundance = add_nominal(mz, intensity);
  if (wants_text(abundance)) texts_.add(round_to_decimals(mz, *mz_decimals_).text(), abundance, {});
}

float PeakCollector::add_nominal(double mz, double intensity) {
  const float measured = to_abundance(intensity);
  // With a minimum of 10, an intensity of 4 becomes 0 and is left out of the nominal list. A
  // nominal m/z of 0 is left out too, but its abundance is returned, so its accurate text may
  // still be kept.
  const PeakPair pair{calibration_.nominal_mz(mz), measured < minimum_ ? 0.0F : measured};
  if (pair.mz != 0 && pair.abundance > 0.0F) pairs_.push_back(pair);
  return pair.abundance;
}

bool PeakCollector::wants_text(float abundance) const {
  if (!mz_decimals_) return false;
  // Peaks of abundance 0 are kept as text only when neither threshold is set; negative ones are
  // dropped.
  return abundance > 0.0F || (abundance == 0.0F && threshold_ == 0.0F && minimum_ == 0.0F);
}

PeaksRead PeakCollector::store(SpectrumRecord& record) {
  if (pairs_.empty()) {
    store_zero_peak(record);
    return {};
  }
  // Accurate peaks often share a nominal m/z. Two at 100 with abundances 30 and 20 give 50 when
  // summed; without accurate peaks the larger, 30, is kept.
  normalize_peak_list(pairs_, {.merge = mz_decimals_ ? PeakMerge::Sum : PeakMerge::KeepLargest,
                               .threshold = threshold_});
  store_peaks(record, pairs_);
  // Normalizing can drop the last pairs, and the default result is Unusable.
  if (pairs_.empty()) return {};
  if (!mz_decimals_) return {Entry::Spectrum};
  return {Entry::Spectrum, texts_.write_peak_texts(record, {.threshold = threshold_})};
}

void NominalCollector::add(std::uint32_t mz, double intensity) {
  const float abundance = to_abundance(intensity);
  // Unlike in PeakCollector, a peak below the minimum is dropped instead of set to 0, and with a
  // minimum of 0 a peak of abundance 0 stays in the list.
  if (abundance >= to_abundance(calibration_.min_abundance)) pairs_.push_back({mz, abundance});
}

Entry NominalCollector::store(SpectrumRecord& record) {
  normalize_peak_list(pairs_, {.threshold = to_abundance(calibration_.relative_threshold)});
  if (pairs_.empty()) {
    store_zero_peak(record);
    return Entry::Unusable;
  }
  store_peaks(record, pairs_);
  return Entry::Spectrum;
}

void note_threshold_used(SpectrumRecord& record, float percent) {
  constexpr double kLeastShown = 0.0005;
  constexpr std::size_t kRoomNeeded = 34;
  const std::string_view comment = field_text(record.comment);
  // The longest note, with its leading blank and 100.000%, takes 32 characters and a terminating
  // zero, so it is written whole or not at all. A percentage such as 0.0004 would show as 0.000
  // and is left out.
  if (percent <= kLeastShown || sizeof record.comment - comment.size() < kRoomNeeded) return;
  append_bounded(record.comment, fmt::format("{}IntensityThresholdUsed={:.3f}%",
                                             comment.empty() ? "" : " ", percent));
}

}  // namespace radida::formats
