// Building a record's accurate-peak texts.
#include "formats/peaks/peak_text_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/numbers.h"
#include "storage/spectrum/stored_number.h"

namespace radida::formats {
namespace {

/// What a line needs beside its two texts: two tabs, "999.00" and a NUL.
constexpr std::size_t kLineOverhead = 9;
constexpr int kFullDecimals = 2;

std::uint32_t packed_mz_of(std::string_view mz_text) {
  const double mz = leading_double(mz_text);
  if (mz <= 0.5) return 0;
  return fits_packed_f32(mz) ? dbl_to_packed_f32(mz) : UINT32_MAX;
}

bool is_same_mz(std::uint32_t previous_code, std::uint32_t code) {
  constexpr double kAbsolute = 1e-5;
  constexpr double kRelative = 0x1p-26;
  const double mz = packed_f32_to_dbl(code);
  const double distance = mz - packed_f32_to_dbl(previous_code);
  return distance < kAbsolute || distance < mz * kRelative;
}

/// The abundance in hundredths of the scale 0-999.
int scaled_hundredths(float abundance, float largest) {
  constexpr double kRoundingAddend = 0.49;
  constexpr double kRoundingSlack = 3.5491609651217004e-10;
  const double value = abundance * (100.0 * kBasePeak / largest) + kRoundingAddend;
  const int whole = static_cast<int>(value);
  return whole + 1 - value < kRoundingSlack ? whole + 1 : whole;
}

bool needs_scaling(float largest) {
  constexpr double kSlack = 1000.0 * std::numeric_limits<float>::epsilon();
  return std::abs(largest - double{kBasePeak}) > kSlack;
}

char* write_intensity(char* out, int hundredths, int decimals) {
  if (decimals != kFullDecimals)
    return fmt::format_to(out, "{:.{}f}", hundredths / 100.0, decimals);
  const fmt::format_int whole(hundredths / 100);
  out = std::copy_n(whole.data(), whole.size(), out);
  *out++ = '.';
  *out++ = static_cast<char>('0' + hundredths / 10 % 10);
  *out++ = static_cast<char>('0' + hundredths % 10);
  return out;
}

}  // namespace

bool can_hold_peak_texts(const SpectrumRecord& record) {
  return record.peak_text != nullptr && record.peak_text_size > 0 && record.peak_lines != nullptr &&
         record.peak_lines_capacity > 0;
}

void PeakTextBuilder::add(std::string_view mz_text, float abundance, std::string_view annotation) {
  peaks_.push_back(
      {packed_mz_of(mz_text), abundance, texts_.size(), mz_text.size(), annotation.size()});
  texts_.append(mz_text).append(annotation);
}

float PeakTextBuilder::write_peak_texts(SpectrumRecord& record, const PeakTextStyle& style) {
  const float cut = largest_abundance() * style.threshold;
  std::erase_if(peaks_, [cut](const Peak& peak) { return peak.abundance < cut; });
  group_equal_mz();
  const float threshold_used = cut_to_fit(static_cast<std::size_t>(record.peak_text_size),
                                          static_cast<std::size_t>(record.peak_lines_capacity));
  const float largest = largest_abundance();
  if (largest <= 0.0F) peaks_.clear();
  const int decimals =
      needs_scaling(largest) ? kFullDecimals : std::min(style.decimals, kFullDecimals);

  char* out = record.peak_text;
  record.peak_lines_count = 0;
  for (const Peak& peak : peaks_) {
    const int hundredths = scaled_hundredths(peak.abundance, largest);
    if (hundredths == 0 && style.zeros == ZeroPeaks::Drop) continue;
    record.peak_lines[record.peak_lines_count++] = out;
    const char* text = texts_.data() + peak.start;
    out = std::copy_n(text, peak.mz_length, out);
    *out++ = '\t';
    out = write_intensity(out, hundredths, decimals);
    if (peak.annotation_length > 0) *out++ = '\t';
    out = std::copy_n(text + peak.mz_length, peak.annotation_length, out);
    *out++ = '\0';
  }
  *out = '\0';
  peaks_.clear();
  texts_.clear();
  return threshold_used;
}

/// A group has the sum of its abundances and the texts of its first largest member.
void PeakTextBuilder::group_equal_mz() {
  if (!std::ranges::is_sorted(peaks_, {}, &Peak::packed_mz)) {
    std::ranges::stable_sort(peaks_, {}, &Peak::packed_mz);
  }
  std::size_t count = 0;
  for (std::size_t next = 0; next < peaks_.size();) {
    Peak group = peaks_[next++];
    float sum = group.abundance;
    for (; next < peaks_.size() && is_same_mz(peaks_[next - 1].packed_mz, peaks_[next].packed_mz);
         ++next) {
      sum += peaks_[next].abundance;
      if (peaks_[next].abundance > group.abundance) group = peaks_[next];
    }
    group.abundance = std::min(sum, std::numeric_limits<float>::max());
    peaks_[count++] = group;
  }
  peaks_.resize(count);
}

float PeakTextBuilder::cut_to_fit(std::size_t bytes, std::size_t lines) {
  const auto count_fitting = [&] {
    std::size_t used = 1;  // the empty string behind the last line
    std::size_t count = 0;
    for (; count < std::min(peaks_.size(), lines); ++count) {
      used += kLineOverhead + peaks_[count].mz_length + peaks_[count].annotation_length;
      if (used > bytes) break;
    }
    return count;
  };
  if (count_fitting() == peaks_.size()) return 0.0F;

  std::ranges::stable_sort(peaks_, std::greater(), [](const Peak& peak) {
    return std::pair(peak.abundance, peak.packed_mz);
  });
  const std::size_t count = count_fitting();
  const float largest = peaks_.front().abundance;
  const float percent = largest > 0.0F ? peaks_[count].abundance * 100.0F / largest : 0.0F;
  peaks_.resize(count);
  std::ranges::stable_sort(peaks_, {}, &Peak::packed_mz);
  return std::min(percent, 100.0F);
}

float PeakTextBuilder::largest_abundance() const {
  float largest = 0.0F;
  for (const Peak& peak : peaks_) largest = std::max(largest, peak.abundance);
  return largest;
}

}  // namespace radida::formats
