// The keys and ID lists of the nominal peak indexes. See docs/formats/peak-indexes.md.
#include "storage/library/nominal_id_list.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace radida {
namespace {

// An add looks for a free slot through a chunk of each of its lists, of up to a thousand slots, so
// slots of an ID offset alone are looked at four to a word.
constexpr std::size_t kSlotsPerWord = 4;
constexpr std::uint64_t kLowBits = 0x7FFF'7FFF'7FFF'7FFF;
constexpr std::uint64_t kEachLane = 0x0001'0001'0001'0001;

/// The top bit of each 16-bit lane of the word that is 0. No lane carries into another.
constexpr std::uint64_t zero_lanes(std::uint64_t word) {
  return ~(((word & kLowBits) + kLowBits) | word | kLowBits);
}

std::uint64_t word_at(ByteView chunk, std::size_t slot) {
  std::uint64_t word = 0;
  std::memcpy(&word, chunk.data() + slot * sizeof(std::uint16_t), sizeof word);
  return word;
}

/// The most bytes that a key's fields take: every layout writes some of these, in this order.
constexpr std::size_t kLongestKey =
    sizeof NominalKey::value + sizeof NominalKey::bucket + sizeof NominalKey::segment +
    sizeof NominalKey::count + sizeof NominalKey::min_precursor + sizeof NominalKey::max_precursor;

}  // namespace

isam::Key NominalLayout::encode_key(const NominalKey& key) const {
  // Put together in place, in the byte order of ByteWriter: an edit encodes two keys for each list
  // that takes an ID.
  std::array<std::byte, kLongestKey> bytes{};
  std::size_t length = 0;
  const auto put = [&]<typename Field>(Field field) {
    std::memcpy(bytes.data() + length, &field, sizeof field);
    length += sizeof field;
  };
  put(key.value);
  put(key.bucket);
  if (segments) put(key.segment);
  put(key.count);
  if (precursors) {
    put(key.min_precursor);
    put(key.max_precursor);
  }
  return {ByteView(bytes).first(length), length};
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
  std::size_t index = from;
  if (!precursors) {
    // Passes over the words without it; the lanes of one that has it are looked at one by one.
    const std::uint64_t wanted = std::uint64_t{id_offset} * kEachLane;
    while (index + kSlotsPerWord <= count && zero_lanes(word_at(chunk, index) ^ wanted) == 0) {
      index += kSlotsPerWord;
    }
  }
  for (; index < count; ++index) {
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
