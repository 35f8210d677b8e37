// The keys and ID lists of the nominal peak indexes. See docs/formats/peak-indexes.md.
#include "storage/library/nominal_id_list.h"

#include <cstring>

namespace radida {

Bytes NominalLayout::encode_key(const NominalKey& key) const {
  ByteWriter writer;
  writer.reserve(index_format().value_length()).u16(key.value).u8(key.bucket);
  if (segments) writer.u8(key.segment);
  writer.u16(key.count);
  if (precursors) writer.u16(key.min_precursor).u16(key.max_precursor);
  return writer.take();
}

std::optional<NominalKey> NominalLayout::decode_key(ByteView key) const {
  ByteReader reader(key);
  NominalKey decoded{.value = reader.u16(), .bucket = reader.u8()};
  if (segments) decoded.segment = reader.u8();
  decoded.count = reader.u16();
  if (precursors) {
    decoded.min_precursor = reader.u16();
    decoded.max_precursor = reader.u16();
  }
  if (!reader.ok()) return std::nullopt;
  return decoded;
}

std::size_t NominalLayout::find_slot(ByteView chunk, std::uint16_t id_offset,
                                     std::size_t from) const {
  const std::size_t count = slot_count(chunk);
  for (std::size_t index = from; index < count; ++index) {
    if (slot_at(chunk, index).id_offset == id_offset) return index;
  }
  return count;
}

void NominalLayout::set_slot(std::span<std::byte> chunk, std::size_t index, IdSlot slot) const {
  std::byte* stored = &chunk[index * slot_width()];
  std::memcpy(stored, &slot.id_offset, sizeof slot.id_offset);
  if (precursors) {
    std::memcpy(stored + sizeof slot.id_offset, &slot.precursor, sizeof slot.precursor);
  }
}

Bytes NominalLayout::encode_chunk(std::span<const IdSlot> slots) const {
  Bytes chunk(slots.size() * slot_width());
  for (std::size_t i = 0; i < slots.size(); ++i) set_slot(chunk, i, slots[i]);
  return chunk;
}

}  // namespace radida
