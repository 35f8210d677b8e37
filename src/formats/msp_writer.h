// Writing a spectrum as an MSP entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"
#include "storage/spectrum/record.h"

namespace radida::formats {

struct MspOptions {
  /// Of the library that the record's locator names; it decides how wide the ID is.
  LibraryKind library_kind = LibraryKind::None;
  /// The host's radida_ri_option bits, which give a retention index without a column type one.
  std::uint8_t ri_options = 0;
};

/// One entry with its closing blank line; lines end in LF. A peak count that is not valid is
/// written as 0.
std::string msp_text(const SpectrumRecord& record, const MspOptions& options);

/// Appends the entry, whole or not at all, with this system's line ends. NotDone when the file
/// cannot be opened or written, or the peak count is not valid.
Status write_msp_spectrum(std::string_view path, const SpectrumRecord& record,
                          const MspOptions& options);

}  // namespace radida::formats
