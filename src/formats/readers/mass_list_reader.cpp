// Mass list reports: keyword lines, and a table of mass, intensity and percent of the base peak.
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/readers/peak_collector.h"
#include "formats/readers/readers.h"
#include "formats/text/separators.h"

namespace radida::formats {
namespace {

// Goes through the lines up to "$$$$" or the end of the file, collecting keyword values until a
// heading opens the table, and then rows. A line that is no row closes the table and is tried as a
// keyword and as a heading, so keywords may follow the rows and a second heading opens the table
// again. The record is written only after the loop, and only if at least one row was read.
constexpr std::size_t kMaxLineLength = 399;

struct Keywords {
  std::string file_name;
  std::string scan;
  std::string retention_time;
  std::string comment;

  void read(std::string_view line) {
    // A later line replaces the value of an earlier one, but a keyword with nothing behind it
    // leaves that value standing.
    const auto take = [line](std::string_view keyword, std::string& value) {
      const std::string_view rest = trim_left(drop(line, keyword.size()));
      if (starts_with_ignoring_case(line, keyword) && !rest.empty()) value = rest;
    };
    take("filename:", file_name);
    take("scan:", scan);
    take("rettime:", retention_time);
    take("comment:", comment);
  }

  // File "a.raw", scan 12 and time 3.5 give "A.RAW - Scan 12 RetTime = 3.5". Parts that are
  // missing take their separators with them.
  std::string spectrum_name() const {
    std::string place = scan.empty() ? "" : "Scan " + scan;
    if (!retention_time.empty())
      place += (place.empty() ? "RetTime = " : " RetTime = ") + retention_time;
    return upper_case(file_name) + (file_name.empty() || place.empty() ? "" : " - ") + place;
  }
};

bool is_table_heading(std::string_view line) {
  for (const std::string_view title : {"mass", "intensity", "%base"}) {
    // Each call takes the next token off `line`, so the three titles must be the first three
    // columns, in this order. Only their beginnings are compared, and a longer title passes.
    if (!starts_with_ignoring_case(kBlanks.take_token(line), title)) return false;
  }
  return true;
}

bool read_row(std::string_view line, const PeakCalibration& calibration, NominalCollector& peaks) {
  const std::optional<std::int32_t> mass = take_int(line);
  const std::optional<double> intensity = take_double(line);
  // The percentage must be there for the line to count as a row, but its value is not used.
  if (!mass || !intensity || !take_double(line)) return false;
  // Rows beyond the limit are still accepted as rows, so they are left out without closing the
  // table.
  if (peaks.size() < kMaxPeaks) peaks.add(calibration.nominal_mz(*mass), *intensity);
  return true;
}

}  // namespace

Entry read_mass_list_report(Source& source, const ReadOptions& options, SpectrumRecord& record) {
  Keywords keywords;
  NominalCollector peaks(options.calibration);
  bool in_table = false;
  bool has_rows = false;
  for (std::string raw; source.lines.file().read_line_truncated(raw, kMaxLineLength);) {
    const std::string line = squeeze_spaces(field_text(raw));
    if (line.empty()) continue;
    if (line.starts_with("$$$$")) break;
    if (in_table && read_row(line, options.calibration, peaks)) {
      has_rows = true;
    } else {
      keywords.read(line);
      // False for an ordinary line, which closes the table until another heading turns up.
      in_table = is_table_heading(line);
    }
  }
  if (!has_rows) return Entry::None;
  copy_bounded(record.name, keywords.spectrum_name());
  copy_bounded(record.comment, keywords.comment);
  return peaks.store(record);
}

}  // namespace radida::formats
