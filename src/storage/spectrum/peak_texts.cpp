// The accurate peaks of a spectrum record.
#include "storage/spectrum/peak_texts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/numbers.h"
#include "base/text.h"
#include "storage/spectrum/stored_number.h"

namespace radida {
namespace {

// In both binary forms the head is as long as one entry.
constexpr std::size_t entry_size(PeakForm form) {
  return form == PeakForm::Packed ? sizeof(std::uint32_t) + sizeof(std::uint16_t)
                                  : sizeof(double) + sizeof(float);
}

constexpr std::size_t mz_size(PeakForm form) {
  return form == PeakForm::Packed ? sizeof(std::uint32_t) : sizeof(double);
}

// Entries of 6 and 12 bytes in a char buffer need not be aligned for T, so the value is copied out
// instead of being read through a cast pointer.
template <typename T>
T load(const char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The first byte of the buffer marks a binary form, and it wins even when line pointers are
// attached as well.
PeakForm form_of(const SpectrumRecord& record) {
  if (record.peak_lines_count == 0 || record.peak_text_size < 0) return PeakForm::None;
  if (record.peak_text != nullptr) {
    if (*record.peak_text == RADIDA_PEAKS_PACKED) return PeakForm::Packed;
    if (*record.peak_text == RADIDA_PEAKS_DOUBLE) return PeakForm::Double;
  }
  return record.peak_lines == nullptr ? PeakForm::None : PeakForm::Text;
}

std::int32_t usable_count(const SpectrumRecord& record, PeakForm form) {
  const std::int32_t count = record.peak_lines_count;
  if (form == PeakForm::None) return 0;
  if (form == PeakForm::Text) {
    const std::int32_t capacity = record.peak_lines_capacity;
    // A complemented count of -4 means 3 lines. Unlike a plain count, it is held to the capacity
    // even when that is 0.
    if (count < 0) return std::min(~count, capacity);
    return capacity == 0 ? count : std::min(count, capacity);
  }
  if (record.peak_text_size == 0) return count;
  // The head takes the place of one entry: 60 bytes of Packed hold 60 / 6 - 1 = 9 peaks. A buffer
  // shorter than one entry gives -1, which the signed division keeps negative for the constructor
  // to saturate.
  return std::min(count, record.peak_text_size / static_cast<std::int32_t>(entry_size(form)) - 1);
}

/// Reads a number and gives its text, which is empty when there is none.
std::string_view take_number(std::string_view& text, double& value) {
  take_while(text, is_space);
  const std::string_view start = text;
  // The number's text is what take_double() consumed, found from the lengths before and after.
  value = take_double(text).value_or(0.0);
  return start.substr(0, start.size() - text.size());
}

}  // namespace

std::optional<PeakLine> parse_peak_line(std::string_view line) {
  PeakLine peak;
  std::string_view rest = line;
  peak.mz_text = take_number(rest, peak.mz);
  if (peak.mz_text.empty()) return std::nullopt;
  // The first test spares the scan of the line when a tab directly follows the m/z.
  peak.has_tab = rest.starts_with('\t') || contains(line, '\t');
  peak.intensity_text = take_number(rest, peak.intensity);
  if (!rest.empty()) peak.annotation = trim(rest);
  return peak;
}

// usable_count() reads form_, so form_ must stay declared before size_.
AccuratePeaks::AccuratePeaks(const SpectrumRecord& record)
    : form_(form_of(record)),
      size_(saturate<std::size_t>(usable_count(record, form_))),
      buffer_(record.peak_text),
      buffer_size_(buffer_of(record.peak_text, record.peak_text_size).size()),
      lines_(record.peak_lines) {
  // form_of() rejects only a count of 0. Others can still come to nothing, such as -1, which
  // stands for 0 lines.
  if (size_ == 0) form_ = PeakForm::None;
}

std::optional<AccuratePeak> AccuratePeaks::peak(std::size_t index) const {
  if (form_ == PeakForm::Text) {
    std::string_view rest = line(index);
    const std::optional<double> mz = take_double(rest);
    if (!mz) return std::nullopt;
    return AccuratePeak{*mz, leading_double(rest)};
  }
  const char* intensity = entry(index) + mz_size(form_);
  if (form_ == PeakForm::Packed) {
    return AccuratePeak{packed_f32_to_dbl(packed_mz(index)),
                        packed_f16_to_dbl(load<std::uint16_t>(intensity))};
  }
  const AccuratePeak peak{load<double>(entry(index)), static_cast<double>(load<float>(intensity))};
  // Raw floating-point bytes can be NaN or infinity; one such value drops the whole peak.
  if (!std::isfinite(peak.mz) || !std::isfinite(peak.intensity)) return std::nullopt;
  return peak;
}

std::string_view AccuratePeaks::line(std::size_t index) const {
  if (form_ != PeakForm::Text) return {};
  const char* start = lines_[index];
  // A host may keep its lines outside the buffer; then only their NUL bounds them.
  const std::size_t offset =
      reinterpret_cast<std::uintptr_t>(start) - reinterpret_cast<std::uintptr_t>(buffer_);
  // A pointer below the buffer wraps round to a huge offset, so one comparison catches both sides.
  // With a buffer size of 0 each line counts as outside.
  if (offset >= buffer_size_) return text_or_empty(start);
  return field_text({start, buffer_size_ - offset});
}

std::uint32_t AccuratePeaks::packed_mz(std::size_t index) const {
  return load<std::uint32_t>(entry(index));
}

std::span<char> AccuratePeaks::intensity_field(std::size_t index) const {
  if (form_ != PeakForm::Text) {
    return {entry(index) + mz_size(form_), entry_size(form_) - mz_size(form_)};
  }
  const std::string_view text = line(index);
  const std::size_t separator = text.find_first_of(" \t");
  if (separator == kNotFound) return {};
  // In "100 50 x" the separator is at 3 and the end at 6, which gives the two characters "50". Two
  // blanks in a row give an empty span.
  const std::size_t end = std::min(text.find_first_of(" \t\n", separator + 1), text.size());
  return {lines_[index] + separator + 1, end - separator - 1};
}

void AccuratePeaks::overwrite(std::size_t index, std::size_t from) const {
  if (form_ == PeakForm::Text) {
    // Only the pointer is copied, so both indexes then share one line, and a change to its
    // characters shows at both.
    lines_[index] = lines_[from];
  } else {
    std::memmove(entry(index), entry(from), entry_size(form_));
  }
}

// Skips the head, so peak 0 begins at byte 6 in Packed and at byte 12 in Double. Not for Text,
// which has no entries.
char* AccuratePeaks::entry(std::size_t index) const {
  return buffer_ + (index + 1) * entry_size(form_);
}

}  // namespace radida
