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
  // The record is read into the buffer first; what it leaves there is the host's to see.
  const std::span<std::byte> room = std::as_writable_bytes(out);
  std::ranges::copy(record, room.begin());

  const auto first = std::to_integer<std::uint8_t>(record.front());
  if (begins_plain_text(first)) return {record.size()};
  if (first != kCompressedSideText) return {};

  ByteReader reader(record);
  const std::size_t length = reader.u32() >> 8;
  const ByteView stream = reader.rest();
  if (length > room.size()) {
    std::ranges::fill(room.first(record.size()), std::byte{0});
    return {.too_long = true};
  }
  if (length + record.size() > room.size()) {
    // Inflated aside, the text then covers the record from the buffer's start.
    Bytes text(length);
    const std::optional<std::size_t> inflated = uncompress_bytes(stream, text);
    if (!inflated) return {};
    std::ranges::copy(std::span(text).first(*inflated), room.begin());
    return {*inflated};
  }
  // Inflated behind the record, the text moves to the buffer's start and its old place is wiped.
  const std::span<std::byte> behind = room.subspan(record.size(), length);
  const std::optional<std::size_t> inflated = uncompress_bytes(stream, behind);
  if (!inflated) return {};
  std::ranges::copy(behind.first(*inflated), room.begin());
  std::ranges::fill(room.subspan(*inflated, record.size()), std::byte{0});
  return {*inflated};
}

}  // namespace radida
