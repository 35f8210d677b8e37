// The library data record.
#include "storage/library/records/data_record.h"

#include "base/numbers.h"
#include "base/text.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/records/packed_peaks.h"
#include "storage/spectrum/stored_number.h"

namespace radida {
namespace {

// Only the low nine bits of the stored mask are kept: 0xFE03 becomes 0x003.
constexpr std::uint16_t kSubsetBits = 0x1FF;

/// Nothing when a byte that the mask calls zero is not stored as such.
std::optional<std::uint32_t> read_compound_id(ByteReader& items) {
  const std::uint8_t zero_bytes = items.u8();
  std::uint32_t id = items.u32();
  for (unsigned byte = 0; byte < sizeof id; ++byte) {
    if ((zero_bytes >> byte & 1) == 0) continue;
    const std::uint32_t bits = 0xFFU << (8 * byte);
    if ((id & bits) != bits) return std::nullopt;
    id &= ~bits;
  }
  return items.ok() ? std::optional(id) : std::nullopt;
}

void read_compound_hash(ByteReader& items, CompoundLinks& links) {
  constexpr std::uint8_t kLengthBits = 0x3F;
  const std::uint8_t type = items.u8();
  const std::size_t length = type & kLengthBits;
  // The top two bits must be exactly those of kHashItem. 0x5B passes and announces 27 bytes; 0x9B
  // does not.
  if (type - length != CompoundLinks::kHashItem) return;
  const std::string_view hash = text_of(items.take(length));
  // The announced length decides, not what could be taken, so a long hash that is cut short still
  // sets compound_hash, to an empty text.
  if (length >= kInchikeyLength) {
    links.compound_hash = hash;
  } else {
    links.short_hash = hash;
  }
}

/// `text` is what follows the '@'.
CompoundLinks parse_links(std::string_view text) {
  CompoundLinks links;
  // A missing or negative number becomes 0, which means no structure.
  links.structure_number = std::max(take_int(text).value_or(0), 0);
  if (!consume(text, "~")) return links;

  ByteReader items(bytes_of(text));
  constexpr std::uint8_t kTypeBits = 0xF0;
  // The ID item is optional, so its type is looked at without being consumed. Any other type is
  // left for the hash.
  if ((byte_value(char_at(text, 0)) & kTypeBits) == CompoundLinks::kIdItem) {
    links.compound_id = read_compound_id(items);
    // After an ID that does not decode, the hash behind it is not read either.
    if (!links.compound_id) return links;
  }
  read_compound_hash(items, links);
  return links;
}

/// False at the end of the fields. A value that is cut short reads as 0, which no field takes.
bool read_trailing_field(ByteReader& reader, RecordTail& tail) {
  using enum TrailingField;
  const auto unless_zero = [](auto& field, auto value) {
    if (value != 0) field = value;
  };
  switch (reader.read<TrailingField>()) {
    case PrecursorHundredths:
      if (const std::uint32_t mz = reader.u32(); reader.ok()) tail.precursor_hundredths = mz;
      return true;
    case PackedPrecursor:
      if (const std::uint32_t mz = reader.u32(); mz >= kFirstPackedValue) {
        tail.packed_precursor = mz;
        // Both precursor fields write the hundredths, so the later of the two in the record wins.
        tail.precursor_hundredths = stored_value_hundredths(mz);
      }
      return true;
    case ExactMass:
      if (const std::uint32_t mass = reader.u32(); mass >= kPackedOne) tail.exact_mass = mass;
      return true;
    case Charge:
      unless_zero(tail.charge, reader.i8());
      return true;
    case InstrumentClass:
      unless_zero(tail.instrument_class, reader.u8());
      return true;
    case PeptideFlags:
      // Flags of repeated fields add up, whereas the other fields replace their earlier value.
      tail.peptide_flags |= reader.u8();
      return true;
    case PrecursorType:
      unless_zero(tail.precursor_type, reader.u16());
      return true;
  }
  // An unknown type also ends the fields, since its length is not known and the next one cannot be
  // found.
  return false;
}

}  // namespace

FixedPart read_fixed_part(ByteReader& reader) {
  // Braces evaluate the reads from left to right, so their order is the stored one: 2 + 4 + 4 + 2
  // + 2 + 2 + 2 bytes make up the 18 of kSize.
  FixedPart fixed{reader.u16(), reader.i32(), reader.u32(), reader.u16(),
                  reader.u16(), reader.u16(), reader.u16()};
  fixed.subset_mask &= kSubsetBits;
  return fixed;
}

RecordHead read_record_head(ByteReader& reader) {
  RecordHead head;
  head.fixed = read_fixed_part(reader);
  head.names = reader.c_string();
  head.formula = reader.c_string();
  // The links text stands where the formula would otherwise be, and the formula is then the string
  // after it.
  if (consume(head.formula, "@")) {
    head.links = parse_links(head.formula);
    head.formula = reader.c_string();
  }
  return head;
}

RecordTail read_record_tail(ByteReader& reader) {
  // A record may end anywhere after its peaks, so nothing here fails the caller's reader.
  ByteReader rest(reader.take(reader.remaining()));
  RecordTail tail;
  const std::string_view text = text_of(rest.rest());
  // Without a NUL the comment takes all the rest of the record.
  tail.comment = text.substr(0, text.find('\0'));
  rest.skip(tail.comment.size() + 1);
  while (read_trailing_field(rest, tail)) {
  }
  return tail;
}

std::optional<DataRecord> parse_data_record(ByteView bytes, SpectrumRecord* peaks_into) {
  ByteReader reader(bytes);
  DataRecord record;
  record.head = read_record_head(reader);
  const ByteView from_peaks = reader.rest();
  if (peaks_into != nullptr) {
    decode_packed_peaks(reader, *peaks_into);
  } else {
    skip_packed_peaks(reader);
  }
  // This has to be asked before the tail, which may be cut short without making the record
  // invalid. By now the caller's spectrum may have been written to, even when nothing is returned.
  if (!reader.ok()) return std::nullopt;
  // The peaks have no view of their own until their end is known: if 100 bytes followed the head
  // and 30 remain, they are the first 70.
  record.packed_peaks = from_peaks.first(from_peaks.size() - reader.remaining());
  record.tail = read_record_tail(reader);
  return record;
}

}  // namespace radida
