// The peaks and texts of a spectrum record.
#include "support/spectrum_content.h"

#include <algorithm>

#include "storage/spectrum/text_list.h"

namespace radida::test {

// Copies peaks and texts between a record's raw arrays and standard containers. The getters go by
// the record's own counts; the setters replace count and content together and check no capacity.
PeakList peak_list_of(const SpectrumRecord& record) {
  PeakList peaks;
  for (int i = 0; i < record.num_peaks; ++i)
    peaks.emplace_back(+record.mz[i], +record.abundance[i]);
  return peaks;
}

Strings peak_lines_of(const SpectrumRecord& record) {
  // A negative count is taken as 0, so the end never precedes the start.
  return {record.peak_lines, record.peak_lines + std::max(0, +record.peak_lines_count)};
}

Strings tag_strings_of(const SpectrumRecord& record) {
  Strings tags;
  for (const std::string_view tag : tags_of(record)) tags.emplace_back(tag);
  return tags;
}

void set_peak_list(SpectrumRecord& record, const PeakList& peaks) {
  record.num_peaks = 0;
  for (const auto& [mz, abundance] : peaks) {
    record.mz[record.num_peaks] = mz;
    record.abundance[record.num_peaks++] = abundance;
  }
}

void set_peak_lines(SpectrumRecord& record, const Strings& lines) {
  char* out = record.peak_text;
  record.peak_lines_count = 0;
  for (const std::string& line : lines) {
    // Each pointer marks where its line is about to be copied: "ab" and "c" fill peak_text with
    // ab\0c\0 and start at 0 and 3.
    record.peak_lines[record.peak_lines_count++] = out;
    out = std::copy_n(line.c_str(), line.size() + 1, out);
  }
  *out = '\0';
}

}  // namespace radida::test
