// Writing the records that data_record.h, packed_peaks.h and side_text.h read.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/bytes.h"
#include "storage/library/records/data_record.h"

namespace radida {

struct NominalPeak {
  std::uint32_t mz = 0;
  std::uint32_t abundance = 0;  ///< the base peak is 999

  bool operator==(const NominalPeak&) const = default;
};

/// At most kMaxPeaks, by ascending m/z, and no abundance above 999.
Bytes encode_packed_peaks(std::span<const NominalPeak> peaks);

/// Texts must hold no NUL. Trailing fields that are 0 are left out.
Bytes encode_data_record(const DataRecord& record);

/// Compressed if that makes it shorter. `text` includes its NULs.
Bytes encode_side_text(std::string_view text);

}  // namespace radida
