// The keys and ID lists of the accurate peak and loss indexes. See docs/formats/peak-indexes.md.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/bytes.h"
#include "isam/index.h"
#include "storage/library/nominal_id_list.h"

namespace radida {

/// What an entry carries besides its value.
enum class AccurateLayout : std::uint8_t {
  Peaks,            ///< nothing: peak_em, peak_em0, peak_em1, peak_em2
  PrecisionLosses,  ///< a precision word: loss_em1
  ChargeLosses,     ///< a charge word: loss_em0
};

/// Bytes of a peak key: highest value (4) and rank (1), lowest value's lower half (2) and rank
/// (1), segment (1) and count (2).
inline constexpr std::size_t kPeakKeyLength = 11;
/// A loss key adds the highest precision word, or the two charges.
inline constexpr std::size_t kLossKeyLength = kPeakKeyLength + 2;

constexpr isam::IndexFormat accurate_index_format(AccurateLayout layout) {
  return {(layout == AccurateLayout::Peaks ? kPeakKeyLength : kLossKeyLength) + isam::kSuffixLength,
          true};
}

/// A precision word is a relative tolerance, as a float of 5 exponent and 11 mantissa bits.
constexpr double precision_word_to_dbl(std::uint16_t word) {
  if (word == 0) return 0.0;
  return std::bit_cast<double>(((std::uint64_t{word} << 9) + 0x3E40'0000) << 32);
}

/// Rounds upwards. A precision of 16 or more gives the largest word that an ID list can hold.
std::uint16_t dbl_to_precision_word(double precision);

constexpr std::uint16_t charge_word(std::uint8_t precursor_charge, std::uint8_t fragment_charge) {
  return static_cast<std::uint16_t>(fragment_charge << 8 | precursor_charge);
}

/// The summary of one ID list. Values are packed f32, and all of a list share their upper half.
struct AccurateKey {
  std::uint32_t lowest_value = 0;
  std::uint32_t highest_value = 0;
  std::int8_t lowest_rank = 0;
  std::int8_t highest_rank = 0;
  std::uint8_t segment = 0;
  std::uint16_t count = 0;
  bool negative = false;  ///< the polarity of the spectra

  std::uint16_t highest_precision = 0;  ///< PrecisionLosses only
  std::int8_t lowest_charge = 0;        ///< of the precursors; ChargeLosses only
  std::int8_t highest_charge = 0;
};

Bytes encode_accurate_key(const AccurateKey& key, AccurateLayout layout);

/// Nothing when the key is too short.
std::optional<AccurateKey> decode_accurate_key(ByteView key, AccurateLayout layout);

struct AccurateEntry {
  std::uint32_t value = 0;  ///< an m/z or a loss, as a packed f32
  std::uint16_t id_offset = 0;
  std::uint8_t rank = 0;   ///< 0 to 127: a rank or a relative intensity, by index
  std::uint16_t word = 0;  ///< the precision word or charge word of a loss

  bool operator==(const AccurateEntry&) const = default;
};

/// Walks the entries of an ID list in stored order, which is by ascending value. The record must
/// outlive it.
class AccurateListReader {
 public:
  AccurateListReader(ByteView record, AccurateLayout layout);

  std::uint8_t segment() const { return segment_; }

  /// Nothing at the end, and from an entry that is cut off.
  std::optional<AccurateEntry> next();

 private:
  void read_word();

  ByteReader reader_;
  AccurateLayout layout_;
  AccurateEntry entry_;  ///< the last one, whose value and word the next may repeat
  std::uint8_t segment_ = 0;
  unsigned repeats_left_ = 0;
};

/// Builds one ID list and its key. Entries come in ascending order of value, share the upper half
/// of it, and have an ID offset other than 0.
class AccurateListWriter {
 public:
  AccurateListWriter(AccurateLayout layout, std::uint8_t segment, bool negative);

  /// Whether another entry is sure to fit.
  bool has_room() const;
  void add(const AccurateEntry& entry);

  ByteView record() const { return record_.view(); }
  const AccurateKey& key() const { return key_; }

 private:
  void append_word(std::uint16_t word);
  void summarise(const AccurateEntry& entry);

  AccurateLayout layout_;
  AccurateKey key_;
  ByteWriter record_;
  std::uint16_t last_word_ = 0;
  std::optional<std::size_t> open_repeat_;  ///< the offset of a repeat byte that can count on
};

}  // namespace radida
