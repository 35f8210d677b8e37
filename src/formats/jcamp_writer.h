// Writing a spectrum as a block of JCAMP-DX, revision 4.10.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"
#include "storage/spectrum/record.h"

namespace radida::formats {

struct JcampOptions {
  /// Of the library that the record's locator names; it decides how wide the ID is.
  LibraryKind library_kind = LibraryKind::None;
  std::int32_t retention_index = 0;  ///< 0: the first one of the record's block
};

/// Lines end in LF. A peak count that is not valid is written as 0.
std::string jcamp_text(const SpectrumRecord& record, const JcampOptions& options);

/// Appends the block, whole or not at all, with this system's line ends. NotDone when the file
/// cannot be opened or written, or the peak count is not valid.
Status write_jcamp_spectrum(std::string_view path, const SpectrumRecord& record,
                            const JcampOptions& options);

}  // namespace radida::formats
