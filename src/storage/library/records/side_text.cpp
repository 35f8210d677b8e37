// The record of an accurate-peak text or of retention-index data.
#include "storage/library/records/side_text.h"

#include <algorithm>

#include "base/compression.h"

namespace radida {
namespace {

/// The first bytes below a tab are kept for forms of record, and so are those beyond ASCII.
bool begins_plain_text(std::uint8_t first) { return first == 0 || (first >= '\t' && first < 0x80); }

}  // namespace

SideText decode_side_text(ByteView record, std::span<char> out) {
  if (record.empty()) return {};
  if (record.size() > out.size()) return {.too_long = true};
  const std::span<std::byte> room = std::as_writable_bytes(out);

  const auto first = std::to_integer<std::uint8_t>(record.front());
  if (begins_plain_text(first)) {
    std::ranges::copy(record, room.begin());
    return {record.size()};
  }
  if (first != kCompressedSideText) return {};

  ByteReader reader(record);
  const std::size_t length = reader.u32() >> 8;
  if (length > room.size()) {
    // As if the record had been read into the buffer and then wiped.
    std::ranges::fill(room.first(record.size()), std::byte{0});
    return {.too_long = true};
  }
  return {uncompress_bytes(reader.rest(), room.first(length)).value_or(0)};
}

}  // namespace radida
