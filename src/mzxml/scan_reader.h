// Finding and reading the scans of an mzXML file.
//
// Scans are found by their start tags, nested ones too. The file's own index is never used: many
// files have none, and many have a wrong one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "mzxml/scan.h"
#include "mzxml/xml_parser.h"
#include "platform/file_reader.h"

namespace radida::mzxml {

/// Reads through a file that must outlive it. Each call leaves the file's position at the next
/// scan, or at the end.
class ScanReader {
 public:
  /// Looks only at the beginning of the file. Nothing unless the root element is that of mzXML and
  /// no document type is declared. The position stays as it was.
  static std::optional<ScanReader> open(platform::FileReader& file);

  /// The offset of the first scan that starts at or after `offset`.
  std::optional<std::uint64_t> find_scan(std::uint64_t offset);

  /// The offsets of the scans, in file order, through the first one at or after `limit`.
  std::vector<std::uint64_t> read_index(std::uint64_t limit);

  /// Of a damaged scan, whatever comes before the damage.
  ScanHeader read_header(std::uint64_t scan_offset);

  /// Nothing when the scan has no list of m/z-intensity pairs that can be decoded.
  std::optional<std::vector<Peak>> read_peaks(std::uint64_t scan_offset);

 private:
  explicit ScanReader(platform::FileReader& file) : file_(&file) {}
  void parse_scan(std::uint64_t scan_offset, XmlHandler& handler);

  platform::FileReader* file_;
};

}  // namespace radida::mzxml
