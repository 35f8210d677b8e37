// The content of a <peaks> element: base64 of big-endian floats, which may be compressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "mzxml/scan.h"

namespace radida::mzxml {

enum class Precision : std::uint8_t { Single = 32, Double = 64 };
enum class Compression : std::uint8_t { None, Zlib };

struct PeakEncoding {
  Precision precision = Precision::Single;
  Compression compression = Compression::None;
};

/// At most `peak_count` pairs, less those that are not finite or have a negative m/z. Nothing when
/// the data is damaged, or inflates to more than that many.
std::optional<std::vector<Peak>> decode_peaks(std::string_view base64, PeakEncoding encoding,
                                              std::size_t peak_count);

}  // namespace radida::mzxml
