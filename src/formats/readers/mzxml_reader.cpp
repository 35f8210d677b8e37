// mzXML: the next scan that has peaks.
#include <fmt/format.h>

#include <string>

#include "base/text.h"
#include "formats/readers/peak_collector.h"
#include "formats/readers/precursor.h"
#include "formats/readers/readers.h"
#include "formats/readers/scan_description.h"
#include "formats/text/number_text.h"
#include "mzxml/scan_reader.h"

namespace radida::formats {
namespace {

void store_scan_precursor(const mzxml::ScanHeader& scan, int decimals, SpectrumRecord& record) {
  constexpr int kEnergyDecimals = 4;
  // Rounded once, so that the record and the Parent field in the comment agree.
  const RoundedNumber mz = round_to_decimals(scan.precursor_mz, decimals);
  store_precursor(record, mz.value);
  store_charge(record, scan.precursor_charge);
  std::string comment = "Parent=" + mz.text();
  // A charge or collision energy of 0 counts as not given and gets no field. For charge 2, "
  // Charge=2" follows the Parent field.
  if (scan.precursor_charge != 0) comment += fmt::format(" Charge={}", scan.precursor_charge);
  if (scan.collision_energy != 0.0) {
    comment +=
        " Collision_energy=" + round_to_decimals(scan.collision_energy, kEnergyDecimals).text();
  }
  // Replaces the whole comment, so it has to run before note_threshold_used() appends to it.
  copy_bounded(record.comment, comment);
}

Entry store_scan(const mzxml::ScanHeader& scan, const std::vector<mzxml::Peak>& list,
                 const ReadOptions& options, SpectrumRecord& record) {
  if (list.empty()) {
    store_zero_peak(record);
    return Entry::Unusable;
  }
  copy_bounded(record.name, describe_mzxml_scan(scan));
  // First-level scans, and those with a precursor m/z below 1, are stored without a precursor.
  if (scan.ms_level > 1 && scan.precursor_mz >= 1.0) {
    store_scan_precursor(scan, options.precursor_decimals, record);
  }
  const SpectrumType type(options.kind);
  // Has to follow the precursor, as the decision is made from the record. Without a value only
  // nominal peaks are kept.
  const std::optional<int> decimals = type.mz_decimals(record, options);
  PeakCollector collector(options.calibration, decimals);
  for (const mzxml::Peak peak : list) collector.add(peak.mz, peak.intensity);
  const PeaksRead peaks = collector.store(record);
  // The collector may store a list that the threshold has emptied; the record then still gets its
  // lone zero peak.
  if (record.num_peaks == 0) store_zero_peak(record);
  if (decimals) type.mark_without_precursor(record);
  note_threshold_used(record, peaks.threshold_used);
  return peaks.entry;
}

}  // namespace

Entry read_mzxml_spectrum(Source& source, const ReadOptions& options, SpectrumRecord& record) {
  platform::FileReader& file = source.lines.file();
  std::optional<mzxml::ScanReader> scans = mzxml::ScanReader::open(file);
  if (!scans) return Entry::None;
  // The search goes on from the current file position, so after a scan without a spectrum it
  // continues where read_header() left the file.
  while (const std::optional<std::uint64_t> offset = scans->find_scan(file.tell())) {
    const mzxml::ScanHeader scan = scans->read_header(*offset);
    if (!scan.holds_spectrum()) continue;
    source.entry_start = *offset;
    // Peaks that cannot be read are treated as an empty list: the record gets the zero peak and
    // the entry is Unusable, while the file can still be read on.
    return store_scan(scan, scans->read_peaks(*offset).value_or(std::vector<mzxml::Peak>()),
                      options, record);
  }
  return Entry::None;
}

}  // namespace radida::formats
