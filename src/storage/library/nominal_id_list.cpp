// The keys and ID lists of the nominal peak indexes. See docs/formats/peak-indexes.md.
#include "storage/library/nominal_id_list.h"

namespace radida {

Bytes NominalLayout::encode_key(const NominalKey& key) const {
  ByteWriter writer;
  writer.u16(key.value).u8(key.bucket);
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

Bytes NominalLayout::encode_chunk(std::span<const IdSlot> slots) const {
  // A slot is stored as the start of an IdSlot.
  Bytes chunk(slots.size() * slot_width());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    std::ranges::copy(bytes_of_block(slots[i]).first(slot_width()), &chunk[i * slot_width()]);
  }
  return chunk;
}

}  // namespace radida
