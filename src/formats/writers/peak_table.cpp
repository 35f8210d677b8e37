// The accurate peaks of a record as both writers list them.
#include "formats/writers/peak_table.h"

#include <functional>

#include "base/text.h"
#include "storage/spectrum/peak_texts.h"

namespace radida::formats {
namespace {

bool lie_in_buffer(const SpectrumRecord& record, std::size_t count) {
  const std::span<const char> buffer = buffer_of(record.peak_text, record.peak_text_size);
  const auto ends_in_buffer = [buffer](const char* line) {
    const char* end = buffer.data() + buffer.size();
    // std::less orders pointers even into different arrays, where a plain < has no specified
    // result. The '\0' must come before the buffer's end, so that reading the line as a C string
    // stops inside it.
    return !std::less()(line, buffer.data()) && std::less()(line, end) &&
           contains(std::string_view(line, end), '\0');
  };
  return ends_in_buffer(record.peak_lines[0]) && ends_in_buffer(record.peak_lines[count - 1]);
}

enum class Annotations : std::uint8_t { Omit, Write };

void append_peak(std::string& out, std::string_view line, Annotations annotations) {
  take_while(line, is_blank);
  out += take_while(line, [](char c) { return !is_blank(c); });
  out += ' ';
  take_while(line, is_blank);
  // A ';' ends the intensity as well, so "91.05 999;" is written as "91.05 999".
  out += take_while(line, [](char c) { return !contains(" \t\n;", c); });
  line = line.substr(0, line.find('\n'));
  // The line now starts at the character that ended the intensity. Only a tab there leads to an
  // annotation: "91.05 999", a tab and "C7H7" give 91.05 999 "C7H7".
  if (annotations == Annotations::Write && consume(line, "\t") && !line.empty()) {
    take_while(line, is_blank);
    out.append(" \"").append(line).append("\"");
  }
  out += '\n';
}

}  // namespace

std::optional<PeakTable> accurate_peak_table(const SpectrumRecord& record) {
  const AccuratePeaks peaks(record);
  // The form is tested first, because lie_in_buffer reads the first and last line pointers.
  if (peaks.form() != PeakForm::Text || record.peak_lines_count < 0 ||
      !lie_in_buffer(record, peaks.size())) {
    return std::nullopt;
  }
  const std::string_view first = peaks.line(0);
  // The first line decides for the whole table, both whether it is listed and whether annotations
  // are written.
  const bool has_tab = contains(first, '\t');
  if (!has_tab && !(contains(first, ' ') && contains(first, ';'))) return std::nullopt;

  PeakTable table{.count = peaks.size()};
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    append_peak(table.lines, peaks.line(i), has_tab ? Annotations::Write : Annotations::Omit);
  }
  return table;
}

}  // namespace radida::formats
