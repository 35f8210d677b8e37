// The accurate peaks of a record as both writers list them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "storage/spectrum/record.h"

namespace radida::formats {

struct PeakTable {
  std::size_t count = 0;
  std::string lines;  ///< m/z, intensity and any annotation in double quotes; each ends in LF
};

/// Nothing when the record has no lines, or they do not lie in its buffer or look like peaks; its
/// nominal peaks are written then.
std::optional<PeakTable> accurate_peak_table(const SpectrumRecord& record);

}  // namespace radida::formats
