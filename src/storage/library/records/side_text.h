// The record of an accurate-peak text or of retention-index data. See docs/formats/side-texts.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/bytes.h"

namespace radida {

/// A compressed record begins with this byte and the text's length in three more.
inline constexpr std::uint8_t kCompressedSideText = 2;

/// What reading a side text into a buffer came to.
struct SideText {
  std::size_t length = 0;  ///< with the NULs that were stored; 0: there is none
  bool too_long = false;   ///< there is one, but it does not fit

  bool absent() const { return length == 0 && !too_long; }
  /// Hosts are told so by a count of -1. A single byte is no whole text.
  bool is_unusable() const { return too_long || length == 1; }
};

SideText decode_side_text(ByteView record, std::span<char> out);

}  // namespace radida
