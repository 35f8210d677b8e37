// The keys and ID lists of the nominal peak indexes. See docs/formats/peak-indexes.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/bytes.h"
#include "isam/index.h"

namespace radida {

/// No ID list of any peak index is written longer than this.
inline constexpr std::size_t kMaxIdListBytes = 2000;

/// An ID list holds the low halves of IDs that share a segment, which is the byte above them.
constexpr std::uint16_t id_offset_of(std::uint32_t id) { return static_cast<std::uint16_t>(id); }
constexpr std::uint8_t id_segment_of(std::uint32_t id) {
  return static_cast<std::uint8_t>(id >> 16);
}

/// The key of one chunk of an ID list. The chunks of a list share value, bucket and segment.
struct NominalKey {
  std::uint16_t value = 0;  ///< an m/z or a loss
  std::uint8_t bucket = 0;  ///< a class of abundance, or 16 for the strongest peak down to 1
  std::uint8_t segment = 0;
  std::uint16_t count = 0;  ///< of the slots in use
  /// In tenths of m/z.
  std::uint16_t min_precursor = 0;
  std::uint16_t max_precursor = 0;
};

/// One place in a chunk.
struct IdSlot {
  std::uint16_t id_offset = 0;  ///< 0 in a free slot
  std::uint16_t precursor = 0;  ///< in tenths of m/z
};

/// Which of the optional fields an index has. Those that it lacks are read as 0.
struct NominalLayout {
  bool segments = false;    ///< in libraries with 32-bit IDs
  bool precursors = false;  ///< in peak_pm0

  /// The length of the start of a key that names its list.
  constexpr std::size_t prefix_length() const { return segments ? 4 : 3; }
  constexpr std::size_t slot_width() const { return precursors ? 4 : 2; }
  constexpr isam::IndexFormat index_format() const {
    return {prefix_length() + (precursors ? 6 : 2) + isam::kSuffixLength, true};
  }

  isam::Key encode_key(const NominalKey& key) const;
  /// Nothing when the key is too short.
  std::optional<NominalKey> decode_key(ByteView key) const;

  /// A last slot that is incomplete does not count.
  constexpr std::size_t slot_count(ByteView chunk) const { return chunk.size() / slot_width(); }

  /// `index` must be below slot_count().
  IdSlot slot_at(ByteView chunk, std::size_t index) const {
    ByteReader reader(chunk.subspan(index * slot_width(), slot_width()));
    return {reader.u16(), reader.u16()};
  }

  /// The first slot from `from` on that holds `id_offset`, or slot_count() when there is none. An
  /// offset of 0 finds a free slot.
  std::size_t find_slot(ByteView chunk, std::uint16_t id_offset, std::size_t from = 0) const;

  /// `index` must be below slot_count(). Only the fields of this layout are written.
  void set_slot(std::span<std::byte> chunk, std::size_t index, IdSlot slot) const;

  Bytes encode_chunk(std::span<const IdSlot> slots) const;
};

}  // namespace radida
