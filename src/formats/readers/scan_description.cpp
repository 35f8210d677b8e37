// The name under which an mzXML scan is listed and read.
#include "formats/readers/scan_description.h"

#include <fmt/format.h>

#include "storage/spectrum/names/greek.h"

namespace radida::formats {

// Joins the fields of a scan header that are set into one line, in a fixed order, and cuts it to
// the length of a name.
std::string describe_mzxml_scan(const mzxml::ScanHeader& scan) {
  constexpr double kSecondsPerMinute = 60.0;
  const double minutes = scan.retention_seconds / kSecondsPerMinute;
  std::string text = fmt::format("ms{}", scan.ms_level);
  if (scan.number > 0) text += fmt::format(" Scan:{}", scan.number);
  // The header holds seconds and the text shows minutes: 90 s becomes "RT:1.500".
  if (scan.retention_seconds > 0.0) text += fmt::format(" RT:{:.3f}", minutes);
  if (!scan.filter_line.empty()) text += ' ' + scan.filter_line;
  if (scan.collision_energy > 0.0) text += fmt::format(" CE:{:.2f}", scan.collision_energy);
  if (!scan.spot.empty()) text += " Spot:" + scan.spot;
  // Here and in the next three fields 0 is a real value and a negative number means absent,
  // whereas a scan number of 0 is left out.
  if (scan.period >= 0) text += fmt::format(" Period:{}", scan.period);
  if (scan.cycle >= 0) text += fmt::format(" Cycle(s):{}", scan.cycle);
  if (scan.experiment >= 0) text += fmt::format(" Experiment:{}", scan.experiment);
  if (scan.sample >= 0) text += fmt::format(" Sample:{}", scan.sample);
  if (!scan.sample_name.empty()) text += fmt::format(" SampleName:\"{}\"", scan.sample_name);
  if (scan.ms_level >= 2 && scan.precursor_scan != 0) {
    text += fmt::format(" PrecursorScan:{}", scan.precursor_scan);
  }
  // The cut falls at the end, so a long filter line costs the fields after it first.
  return text.substr(0, kNameCapacity - 1);
}

}  // namespace radida::formats
