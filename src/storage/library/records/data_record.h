// The library data record, in which every spectrum is stored. See docs/formats/data-record.md.
// Views point into the record's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/bytes.h"
#include "storage/spectrum/record.h"

namespace radida {

struct FixedPart {
  static constexpr std::size_t kSize = 18;

  std::uint16_t id_low = 0;
  std::int32_t cas = 0;
  std::uint32_t library_number = 0;
  std::uint16_t id_high = 0;
  std::uint16_t flags = 0;
  std::uint16_t mw = 0;
  std::uint16_t subset_mask = 0;

  std::uint32_t id(LibraryKind library) const {
    return has_32bit_ids(library) ? std::uint32_t{id_high} << 16 | id_low : id_low;
  }
};

FixedPart read_fixed_part(ByteReader& reader);

/// The optional "@" text, which ties a spectrum to its structure and compound.
struct CompoundLinks {
  /// Or-ed with a mask of the ID's zero bytes, which are stored as 0xFF.
  static constexpr std::uint8_t kIdItem = 0x10;
  /// Or-ed with the length of the hash.
  static constexpr std::uint8_t kHashItem = 0x40;

  std::int32_t structure_number = 0;  ///< in the library's own structure file; 0: none
  std::optional<std::uint32_t> compound_id;
  std::optional<std::string_view> compound_hash;  ///< empty when the stored one is cut short
  /// One that is too short for hosts to be given it, such as "None". It may still have a key.
  std::string_view short_hash{};
};

/// All that comes before the peaks.
struct RecordHead {
  FixedPart fixed;
  /// One coded name; in a user library the name, synonyms and tagged fields joined by " $$ ".
  std::string_view names;
  CompoundLinks links;
  std::string_view formula;
};

/// Leaves the reader at the packed peaks.
RecordHead read_record_head(ByteReader& reader);

enum class TrailingField : std::uint8_t {
  PrecursorHundredths = 1,  ///< u32
  PackedPrecursor = 2,      ///< u32
  ExactMass = 3,            ///< u32
  Charge = 4,               ///< i8
  InstrumentClass = 5,      ///< u8
  PeptideFlags = 6,         ///< u8
  PrecursorType = 7,        ///< u16
};

/// All that comes after the peaks. A field that is absent or out of its range is 0.
struct RecordTail {
  std::string_view comment;
  std::uint32_t precursor_hundredths = 0;  ///< from either precursor field
  std::uint32_t packed_precursor = 0;
  std::uint32_t exact_mass = 0;
  std::int8_t charge = 0;
  std::uint8_t instrument_class = 0;
  std::uint8_t peptide_flags = 0;
  std::uint16_t precursor_type = 0;
};

RecordTail read_record_tail(ByteReader& reader);

struct DataRecord {
  RecordHead head;
  ByteView packed_peaks;
  RecordTail tail;
};

/// Nothing when the record ends before its peaks do. Its end is found by walking the peaks, so a
/// caller who wants them too has them decoded on the way.
std::optional<DataRecord> parse_data_record(ByteView bytes, SpectrumRecord* peaks_into = nullptr);

}  // namespace radida
