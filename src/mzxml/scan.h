// One scan of an mzXML file.
#pragma once

#include <cstdint>
#include <string>

namespace radida::mzxml {

/// Texts are ASCII. A value that the file does not give keeps its default.
struct ScanHeader {
  std::int32_t number = 0;
  std::int32_t ms_level = 0;
  std::int32_t peak_count = 0;  ///< as declared
  double retention_seconds = 0.0;
  double collision_energy = 0.0;
  std::string filter_line;
  std::string spot;  ///< on a MALDI plate

  // Where the scan stood in the instrument's own file.
  std::int32_t period = -1;
  std::int32_t cycle = -1;
  std::int32_t experiment = -1;
  std::int32_t sample = -1;
  std::string sample_name;

  // Of the first precursor, which is the one that was fragmented last.
  std::int32_t precursor_scan = 0;
  std::int32_t precursor_charge = 0;
  double precursor_mz = 0.0;

  bool holds_spectrum() const { return ms_level > 0 && peak_count > 0; }
};

/// Both numbers are finite.
struct Peak {
  double mz;
  double intensity;
};

}  // namespace radida::mzxml
