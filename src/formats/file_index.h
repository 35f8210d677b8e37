// The index of a spectrum file: a text file with a line for each spectrum.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/progress.h"

namespace radida::formats {

enum class IndexContent : std::uint8_t {
  Names,
  NamesAndOffsets,  ///< each name followed by a blank and an offset for read_spectrum_at_offset()
};

/// Hosts read offsets as signed 32-bit numbers.
inline constexpr std::uint64_t kMaxIndexOffset = INT32_MAX;

/// Gives the number of lines that the index holds. It ends early when the host cancels, when a
/// write fails, and before the first entry that begins beyond `max_offset`; an mzXML scan must end
/// before it as well. Nothing is written when both paths name the same file.
std::uint32_t index_spectrum_file(std::string_view spectrum_path, std::string_view index_path,
                                  IndexContent content, const ProgressChannel& channel = {},
                                  std::uint64_t max_offset = kMaxIndexOffset);

}  // namespace radida::formats
