// Work on the accurate peaks that a record already holds.
#include "formats/peak_conversion.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/peaks/peak_text_builder.h"
#include "storage/spectrum/peak_texts.h"

namespace radida::formats {
namespace {

int decimals_of(std::string_view number) {
  const std::size_t point = number.find('.');
  return point == kNotFound ? 0 : saturate<int>(number.size() - point - 1);
}

bool has_convertible_peaks(const SpectrumRecord& record) {
  return record.peak_text != nullptr && record.peak_lines != nullptr &&
         !AccuratePeaks(record).empty() && record.peak_text[0] != '\0';
}

bool is_lone_zero_peak(const AccuratePeaks& peaks) {
  if (peaks.size() != 1) return false;
  if (peaks.form() == PeakForm::Packed) return peaks.packed_mz(0) == 0;
  const std::optional<AccuratePeak> peak = peaks.peak(0);
  return peak && peak->mz == 0.0;
}

/// At m/z 0 when the peak is of no use.
PeakPair pair_at(const AccuratePeaks& peaks, std::size_t index) {
  const AccuratePeak peak = peaks.peak(index).value_or(AccuratePeak{});
  return {to_nominal_mz(peak.mz), to_abundance(peak.intensity)};
}

void remove_unusable_peaks(SpectrumRecord& record) {
  const AccuratePeaks peaks(record);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    if (pair_at(peaks, i).mz == 0) continue;
    if (kept != i) peaks.overwrite(kept, i);
    ++kept;
  }
  record.peak_lines_count = static_cast<std::int32_t>(kept);
}

}  // namespace

Status normalize_peak_texts(SpectrumRecord& record) {
  const AccuratePeaks peaks(record);
  const bool has_sizes = record.peak_text_size > 0 && record.peak_lines_capacity > 0;
  if (!has_sizes || peaks.form() != PeakForm::Text) return Status::MissingInput;
  // A complemented count says that the buffer holds lines without a pointer, which would be lost.
  if (record.peak_lines_count < 0) return Status::MissingInput;
  if (record.peak_text == nullptr) return Status::Failed;

  PeakTextBuilder builder;
  PeakTextStyle style{.decimals = 0, .zeros = ZeroPeaks::Drop};
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    std::string_view line = peaks.line(i);
    take_while(line, [](char c) { return c == ' '; });
    const std::string_view mz_text = take_while(line, [](char c) { return !is_blank(c); });
    const std::string_view number = line;
    const float abundance = to_abundance(take_double(line).value_or(0.0));
    if (mz_text.empty() || abundance <= 0.0F) continue;
    style.decimals =
        std::max(style.decimals, decimals_of(number.substr(0, number.size() - line.size())));
    builder.add(mz_text, abundance, trim(line));
  }
  builder.write_peak_texts(record, style);
  return Status::Ok;
}

std::vector<PeakPair> nominal_peaks_of_texts(const SpectrumRecord& record,
                                             const Normalization& rules) {
  if (!has_convertible_peaks(record)) return {};
  const AccuratePeaks peaks(record);
  if (is_lone_zero_peak(peaks)) return {{0, 0.0F}};

  std::vector<PeakPair> pairs;
  pairs.reserve(peaks.size());
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    if (const PeakPair pair = pair_at(peaks, i); pair.mz != 0) pairs.push_back(pair);
  }
  normalize_peak_list(pairs, rules);
  return pairs;
}

int peak_texts_to_peaks(SpectrumRecord& record, const Normalization& rules) {
  const std::vector<PeakPair> pairs = nominal_peaks_of_texts(record, rules);
  store_peaks(record, pairs);
  if (!pairs.empty() && pairs.front().mz != 0) remove_unusable_peaks(record);
  return record.num_peaks;
}

}  // namespace radida::formats
