// Scan blocks: a line that begins with "Scan", one more line, then pairs of m/z and abundance.
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/readers/peak_collector.h"
#include "formats/readers/readers.h"
#include "formats/text/separators.h"

namespace radida::formats {
namespace {

constexpr std::size_t kMaxNameLength = 69;

bool is_heading(std::string_view line) { return starts_with_ignoring_case(line, "Scan"); }

void read_pairs(std::string_view line, const PeakCalibration& calibration,
                NominalCollector& peaks) {
  while (true) {
    const std::string_view mz = kBlanks.take_token(line);
    const std::string_view abundance = kBlanks.take_token(line);
    if (abundance.empty()) return;
    peaks.add(calibration.nominal_mz(leading_double(mz)), leading_double(abundance));
  }
}

}  // namespace

Entry read_scan_block_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record) {
  LineReader& lines = source.lines;
  const std::string heading(lines.read_text_line().text);
  if (!is_heading(heading)) return Entry::None;
  lines.read_text_line();  // the column titles

  NominalCollector peaks(options.calibration);
  while (const Line line = lines.read_text_line(kPeakLineLimit)) {
    // A printed report repeats its heading on every page.
    if (is_heading(line.text) && line.text != heading) {
      lines.seek(line.start);
      break;
    }
    if (leading_int(line.text) != 0) read_pairs(line.text, options.calibration, peaks);
  }
  copy_bounded(record.name, heading.substr(0, kMaxNameLength));
  return peaks.store(record);
}

}  // namespace radida::formats
