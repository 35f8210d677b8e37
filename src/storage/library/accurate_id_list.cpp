// The keys and ID lists of the accurate peak and loss indexes. See docs/formats/peak-indexes.md.
#include "storage/library/accurate_id_list.h"

#include <algorithm>

namespace radida {
namespace {

// Packs index entries into ID list records and describes each record by a key. AccurateListWriter
// appends entries that are stored relative to the one before, and sums them up in key_ as it goes;
// AccurateListReader repeats the same steps to restore them. A record holds the upper half of the
// value once, so its entries must share it, and they must come in ascending order of value,
// because the key takes its lowest value from the first and its highest from the last. The layout
// decides whether entries carry a word and which fields end the key.
constexpr std::uint16_t kNegativeBit = 0x8000;
// Shares a byte with the rank, so a rank must stay below 0x80.
constexpr std::uint8_t kSameValueBit = 0x80;
/// The most that one entry of a peak list takes: ID offset (2), rank (1) and the value's lower
/// half (2). A loss entry may add its word (2).
constexpr std::size_t kLongestPeakEntry = 5;
constexpr std::size_t kLongestLossEntry = kLongestPeakEntry + 2;
/// This byte plus n stands for the previous word in one entry and the n after it.
constexpr std::uint8_t kFirstRepeatByte = 0xF8;
// With this limit one repeat byte covers at most 8 entries, its own and 7 more.
constexpr std::byte kLastRepeatByte{0xFF};
constexpr std::uint32_t kUpperHalf = 0xFFFF'0000;

constexpr std::uint16_t lower_half(std::uint32_t value) {
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::uint16_t dbl_to_precision_word(double precision) {
  constexpr std::int64_t kZeroWord = 0x3E40'0000;
  constexpr std::int64_t kStep = 1 << 9;
  // The upper byte must stay below kFirstRepeatByte, or the reader would take the word for a
  // repeat.
  constexpr std::int64_t kLargestWord = (kFirstRepeatByte << 8) - 1;
  // Uses the upper 32 bits of the double, whose order follows that of positive numbers. For 1.0
  // they are 0x3FF00000, which leaves 0x1B00000 and, divided by 0x200, the word 0xD800. The
  // division rounds up, and what lies below the zero word is clamped to 0.
  const std::int64_t above_zero = (std::bit_cast<std::int64_t>(precision) >> 32) - kZeroWord;
  return static_cast<std::uint16_t>(
      std::clamp<std::int64_t>((above_zero + kStep - 1) / kStep, 0, kLargestWord));
}

Bytes encode_accurate_key(const AccurateKey& key, AccurateLayout layout) {
  ByteWriter writer;
  // Stored with its highest byte first, so that comparing keys byte by byte orders them by highest
  // value.
  writer.big_u32(key.highest_value).i8(key.highest_rank);
  writer.u16(lower_half(key.lowest_value)).i8(key.lowest_rank);
  // The sign shares the count's 16 bits, so the count must stay below 0x8000.
  writer.u8(key.segment).u16(key.negative ? key.count | kNegativeBit : key.count);
  if (layout == AccurateLayout::PrecisionLosses) writer.u16(key.highest_precision);
  if (layout == AccurateLayout::ChargeLosses) writer.i8(key.highest_charge).i8(key.lowest_charge);
  return writer.take();
}

std::optional<AccurateKey> decode_accurate_key(ByteView key, AccurateLayout layout) {
  ByteReader reader(key);
  AccurateKey decoded;
  decoded.highest_value = reader.big_u32();
  decoded.highest_rank = reader.i8();
  // The upper half comes from the highest value, which must therefore be read first. This restores
  // the lowest value only if both have the same upper half.
  decoded.lowest_value = (decoded.highest_value & kUpperHalf) | reader.u16();
  decoded.lowest_rank = reader.i8();
  decoded.segment = reader.u8();
  const std::uint16_t count = reader.u16();
  decoded.count = count & ~kNegativeBit;
  decoded.negative = (count & kNegativeBit) != 0;
  if (layout == AccurateLayout::PrecisionLosses) decoded.highest_precision = reader.u16();
  if (layout == AccurateLayout::ChargeLosses) {
    decoded.highest_charge = reader.i8();
    decoded.lowest_charge = reader.i8();
  }
  if (!reader.ok()) return std::nullopt;
  return decoded;
}

AccurateListReader::AccurateListReader(ByteView record, AccurateLayout layout)
    : reader_(record), layout_(layout) {
  entry_.value = std::uint32_t{reader_.u16()} << 16;
  segment_ = reader_.u8();
}

std::optional<AccurateEntry> AccurateListReader::next() {
  while (!reader_.at_end()) {
    entry_.id_offset = reader_.u16();
    const std::uint8_t flags = reader_.u8();
    const bool marked = (flags & kSameValueBit) != 0;
    // An ID offset of 0 marks a free slot of 3 bytes, or 5 with the bit set. Stepping over it
    // leaves the value and word carried from the last entry untouched.
    if (entry_.id_offset == 0) {
      // In a free slot the bit marks the long form, unlike in an entry.
      if (marked) reader_.skip(sizeof(std::uint16_t));
      continue;
    }
    entry_.rank = flags & ~kSameValueBit;
    // entry_ lives on between calls: a marked entry keeps the previous value, and an unmarked one
    // replaces its lower half.
    if (!marked) entry_.value = (entry_.value & kUpperHalf) | reader_.u16();
    if (layout_ != AccurateLayout::Peaks) read_word();
    if (reader_.ok()) return entry_;
  }
  return std::nullopt;
}

void AccurateListReader::read_word() {
  if (repeats_left_ > 0) {
    --repeats_left_;
    return;
  }
  const std::uint8_t first = reader_.u8();
  if (first >= kFirstRepeatByte) {
    // The current entry uses up one repeat itself, so 0xF8 leaves none for later entries and 0xFA
    // leaves two.
    repeats_left_ = first - kFirstRepeatByte;
    return;
  }
  const auto word = static_cast<std::uint16_t>(first << 8 | reader_.u8());
  entry_.word = layout_ == AccurateLayout::PrecisionLosses ? word : reverse_bytes(word);
}

AccurateListWriter::AccurateListWriter(AccurateLayout layout, std::uint8_t segment, bool negative)
    : layout_(layout), key_{.segment = segment, .negative = negative} {}

bool AccurateListWriter::has_room() const {
  // Assumes the longest form, since the actual length depends on the entry. add does not check the
  // size itself, so this must be asked before it.
  const std::size_t longest_entry =
      layout_ == AccurateLayout::Peaks ? kLongestPeakEntry : kLongestLossEntry;
  return record_.size() + longest_entry <= kMaxIdListBytes;
}

void AccurateListWriter::add(const AccurateEntry& entry) {
  if (key_.count == 0) record_.u16(lower_half(entry.value >> 16)).u8(key_.segment);
  record_.u16(entry.id_offset);
  // The count is checked because before the first entry highest_value comes from no entry; the
  // first one must write its lower half in full.
  if (key_.count > 0 && entry.value == key_.highest_value) {
    record_.u8(entry.rank | kSameValueBit);
  } else {
    record_.u8(entry.rank).u16(lower_half(entry.value));
  }
  if (layout_ != AccurateLayout::Peaks) append_word(entry.word);
  // Must come last: the steps above still need the count and the highest value as the previous
  // entry left them.
  summarise(entry);
}

void AccurateListWriter::append_word(std::uint16_t word) {
  if (key_.count == 0 || word != last_word_) {
    const bool big_endian = layout_ == AccurateLayout::PrecisionLosses;
    // A precision word goes out with its high byte first, since the reader tells words from
    // repeats by the first byte: 0xD800 is stored as D8 00.
    record_.u16(big_endian ? reverse_bytes(word) : word);
    last_word_ = word;
    open_repeat_.reset();
  } else if (open_repeat_ && record_.at(*open_repeat_) != kLastRepeatByte) {
    std::byte& repeat = record_.at(*open_repeat_);
    repeat = static_cast<std::byte>(std::to_integer<unsigned>(repeat) + 1);
  } else {
    open_repeat_ = record_.size();
    record_.u8(kFirstRepeatByte);
  }
}

void AccurateListWriter::summarise(const AccurateEntry& entry) {
  const auto rank = static_cast<std::int8_t>(entry.rank);
  const auto precursor_charge = static_cast<std::int8_t>(entry.word);
  // The first entry sets the lowest values outright, as the minimum with an initial 0 could stay
  // at 0.
  if (key_.count++ == 0) {
    key_.lowest_value = entry.value;
    key_.lowest_rank = rank;
    key_.lowest_charge = precursor_charge;
  }
  key_.highest_value = entry.value;
  key_.lowest_rank = std::min(key_.lowest_rank, rank);
  key_.highest_rank = std::max(key_.highest_rank, rank);
  key_.highest_precision = std::max(key_.highest_precision, entry.word);
  key_.lowest_charge = std::min(key_.lowest_charge, precursor_charge);
  key_.highest_charge = std::max(key_.highest_charge, precursor_charge);
}

}  // namespace radida
