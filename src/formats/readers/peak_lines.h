// The peak lines of MSP, JCAMP-DX, MGF, DTA and PKL entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/readers/peak_collector.h"
#include "formats/text/line_reader.h"

namespace radida::formats {

enum class PeakSyntax : std::uint8_t {
  Msp,    ///< any number of pairs a line, up to the next entry's name
  Jcamp,  ///< any number of pairs a line, up to the next label
  Mgf,    ///< one pair a line, up to "END IONS"; other lines are passed over
};

/// Reads `declared` pairs, or fewer if the list ends first, into the record. A line that cannot be
/// read counts as one. `mz_decimals` is as for a PeakCollector.
PeaksRead read_peak_lines(LineReader& lines, PeakSyntax syntax, std::int32_t declared,
                          const ReadOptions& options, std::optional<int> mz_decimals,
                          SpectrumRecord& record);

/// A JCAMP-DX table as nominal peaks; an x of 1 is the m/z `x_factor`. Nothing when the table
/// holds no pair at all.
std::optional<Entry> read_nominal_table(LineReader& lines, std::int32_t declared, double x_factor,
                                        const PeakCalibration& calibration, SpectrumRecord& record);

}  // namespace radida::formats
