// Retention indexes: the kinds of column, lists of measured values, and their packed forms.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "storage/spectrum/record.h"

namespace radida {

/// The values are the stored letters. A block from a host may hold others.
enum class RiType : char {
  SemiStandardNonPolar = 'M',
  StandardNonPolar = 'N',
  StandardPolar = 'P',
  Any = 'S',
  Unspecified = 'U',
  Estimated = 'V',
};

enum class RiNames : std::uint8_t { Short, Long };

/// "s" or "SemiStdNP", and so on. Empty for Estimated and for unknown letters.
std::string_view ri_type_name(RiType type, RiNames names);

/// The column that a host's option byte says an unspecified index was measured on. Unspecified when
/// it names none.
RiType ri_type_hint(std::uint32_t option_bits);

struct RetentionIndex {
  double value = 0.0;
  double deviation = 0.0;
  std::int32_t count = 1;  ///< of measurements
  RiType type = RiType::Unspecified;

  bool operator==(const RetentionIndex&) const = default;
};

/// Says that the index of a spectrum was removed on purpose. Its text is "u=0".
inline constexpr RetentionIndex kRiRemovalMarker{};

/// The indexes of one spectrum, at most one of each type.
class RiList {
 public:
  enum class Kind : std::uint8_t {
    Measured,  ///< three entries, none of them Estimated
    Extended,  ///< four entries
  };

  RiList() = default;
  explicit RiList(Kind kind) : kind_(kind) {}

  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == entries_.size() - (kind_ == Kind::Measured ? 1 : 0); }
  std::size_t size() const { return size_; }
  std::span<const RetentionIndex> entries() const { return {entries_.data(), size_}; }
  RetentionIndex& front() { return entries_.front(); }
  const RetentionIndex& front() const { return entries_.front(); }

  /// Whether an entry came from an item that names its column, rather than from a bare number, a
  /// comment or a block.
  bool has_keyword_entry() const { return has_keyword_entry_; }

  /// Adds an item that names its column. It overwrites an entry of its type; an Unspecified entry
  /// stays only while nothing else is known; an item for Any column discards all before it.
  void add_item(RetentionIndex item);

  /// Makes `index` the only entry.
  void assign(const RetentionIndex& index);
  /// Does nothing to a full list.
  void push_back(const RetentionIndex& index);
  void clear();
  void sort_by_type();

 private:
  std::array<RetentionIndex, 4> entries_{};
  std::size_t size_ = 0;
  bool has_keyword_entry_ = false;
  Kind kind_ = Kind::Measured;
};

/// The fields of a packed index.
struct PackedRi {
  static constexpr std::uint32_t kMaxValue = 0x3FFF;
  static constexpr std::uint32_t kMaxDeviation = 0xFF;
  static constexpr std::uint32_t kMaxCount = 0x3FF;

  std::uint32_t value = 0;
  std::uint32_t deviation = 0;
  std::uint32_t count = 0;

  static constexpr PackedRi from_word(std::uint32_t word) {
    return {word & kMaxValue, word >> 14 & kMaxDeviation, word >> 22};
  }
  constexpr std::uint32_t word() const { return count << 22 | deviation << 14 | value; }
};

inline constexpr int kRiSlots = 3;

/// Within 0 to kRiSlots, whatever the block says.
inline int ri_slot_count(const RiBlock& block) { return std::min(block.header >> 4, kRiSlots); }
inline RiType ri_slot_type(const RiBlock& block, int slot) {
  return static_cast<RiType>(block.types[slot]);
}
inline PackedRi ri_slot(const RiBlock& block, int slot) {
  return PackedRi::from_word(block.values[slot]);
}
RetentionIndex ri_slot_entry(const RiBlock& block, int slot);

/// Fills the next slot. Does nothing to a full block.
void add_ri_slot(RiBlock& block, RiType type, std::uint32_t word);

/// All 16 bytes.
bool same_ri_block(const RiBlock& a, const RiBlock& b);

/// Sorts the list by type and packs it. Values that round to 0 or beyond kMaxValue are left out.
RiBlock pack_ri_list(RiList& list);

/// What the retention-index index keeps of a spectrum.
struct PackedRiSet {
  RiBlock block{};
  std::uint32_t estimated = 0;  ///< packed; 0 when there is none
};

/// As pack_ri_list(), but the Estimated entry is kept apart and Any may have a count of 0.
PackedRiSet pack_ri_list_ext(RiList& list);

/// Sorted by type.
RiList unpack_ri_block(const RiBlock& block);

}  // namespace radida
