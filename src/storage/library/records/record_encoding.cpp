// Writing stored records. See docs/formats/data-record.md and docs/formats/side-texts.md.
#include "storage/library/records/record_encoding.h"

#include <array>
#include <bit>
#include <cstddef>
#include <string>

#include "base/compression.h"
#include "storage/library/records/packed_peaks.h"
#include "storage/library/records/side_text.h"

namespace radida {
namespace {

/// As many `escape` bytes as `value` contains, and then the remainder.
void write_escaped(ByteWriter& out, std::uint32_t value, std::uint8_t escape) {
  // The reader goes on adding bytes until one differs from the escape, so a remainder is written
  // even when it is 0. With an escape of 204, a step of 204 becomes 204, 0 and a step of 210
  // becomes 204, 6.
  for (; value >= escape; value -= escape) out.u8(escape);
  out.u8(static_cast<std::uint8_t>(value));
}

/// How many steps of 1 follow the first peak, as far as one byte can say.
std::size_t unit_steps(std::span<const NominalPeak> peaks) {
  // This is 257 - 205 = 52, whose step byte is 205, the smallest that the reader does not take for
  // a plain step.
  constexpr std::size_t kLongestRun = kRunBase - (kStepEscape + 1);
  std::size_t steps = 0;
  while (steps < kLongestRun && steps + 1 < peaks.size() &&
         peaks[steps + 1].mz == peaks[steps].mz + 1) {
    ++steps;
  }
  return steps;
}

void write_mz_values(ByteWriter& out, std::span<const NominalPeak> peaks) {
  // An empty list still gets a byte here, because the reader takes a first m/z before it looks at
  // how many peaks there are.
  write_escaped(out, peaks.empty() ? 0 : peaks.front().mz, kFirstMzEscape);
  while (peaks.size() > 1) {
    // A single step of 1 is written as a plain step, since 257 - 1 would not fit in a byte. The
    // last peak of a run stays at the front as the base of the next step: m/z 50, 51, 52, 60 give
    // 50, 255 (a run of 2) and 8.
    if (const std::size_t run = unit_steps(peaks); run > 1) {
      out.u8(static_cast<std::uint8_t>(kRunBase - run));
      peaks = peaks.subspan(run);
    } else {
      write_escaped(out, peaks[1].mz - peaks[0].mz, kStepEscape);
      peaks = peaks.subspan(1);
    }
  }
}

void write_abundance(ByteWriter& out, std::uint32_t abundance) {
  // 999 becomes 251 and 199, which the reader turns back into 255 - 251 + 5 * 199. The first byte
  // of a pair is 251 to 255, so it cannot be mistaken for an abundance below 250.
  if (abundance >= kFirstLongAbundance) {
    out.u8(static_cast<std::uint8_t>(UINT8_MAX - abundance % 5));
    abundance /= 5;
  }
  out.u8(static_cast<std::uint8_t>(abundance));
}

// The order of these calls is the stored layout. The two halves of the ID are not neighbours: the
// CAS and library numbers stand between them.
void write_fixed_part(ByteWriter& out, const FixedPart& fixed) {
  out.u16(fixed.id_low).i32(fixed.cas).u32(fixed.library_number).u16(fixed.id_high);
  out.u16(fixed.flags).u16(fixed.mw).u16(fixed.subset_mask);
}

// Keeps NUL out of the links, which end at one. A zero byte is stored as 255 and marked by its bit
// in the item byte, while a genuine 255 leaves its bit clear. In little-endian order, ID 258 is 2,
// 1, 0, 0 and is stored as 2, 1, 255, 255 with bits 2 and 3 set.
void write_compound_id(ByteWriter& out, std::uint32_t id) {
  auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof id>>(id);
  std::uint8_t item = CompoundLinks::kIdItem;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.at(i) != 0) continue;
    bytes.at(i) = UINT8_MAX;
    item |= static_cast<std::uint8_t>(1U << i);
  }
  out.u8(item).write(bytes);
}

void write_links(ByteWriter& out, const RecordHead& head) {
  constexpr std::size_t kLongestHash = 63;
  const CompoundLinks& links = head.links;
  const std::uint32_t compound_id = links.compound_id.value_or(0);
  const std::string_view hash = links.compound_hash.value_or("");
  const bool has_compound = compound_id != 0 || !hash.empty();
  // A formula that begins with '@' would be taken for the links if there were none.
  if (links.structure_number <= 0 && !has_compound && !head.formula.starts_with('@')) return;

  out.text("@");
  if (links.structure_number > 0) out.text(std::to_string(links.structure_number));
  // A hash without an ID still gets an ID item, for ID 0, with all four bytes marked as zero.
  if (has_compound) write_compound_id(out.text("~"), compound_id);
  // The length shares its byte with the item's mark, which limits it to 63. A longer hash is left
  // out, but the ID before it stays.
  if (!hash.empty() && hash.size() <= kLongestHash) {
    out.u8(static_cast<std::uint8_t>(CompoundLinks::kHashItem | hash.size())).text(hash);
  }
  out.u8(0);
}

void write_tail(ByteWriter& out, const RecordTail& tail) {
  // `auto` keeps the member's own type, so changing a type in `RecordTail` changes what is passed
  // on to be stored.
  const auto field = [&](TrailingField kind, auto value) {
    if (value != 0) out.write(kind).write(value);
  };
  out.c_string(tail.comment);
  field(TrailingField::PrecursorHundredths, tail.precursor_hundredths);
  field(TrailingField::PackedPrecursor, tail.packed_precursor);
  field(TrailingField::ExactMass, tail.exact_mass);
  field(TrailingField::Charge, tail.charge);
  field(TrailingField::InstrumentClass, tail.instrument_class);
  field(TrailingField::PeptideFlags, tail.peptide_flags);
  field(TrailingField::PrecursorType, tail.precursor_type);
}

}  // namespace

Bytes encode_packed_peaks(std::span<const NominalPeak> peaks) {
  ByteWriter out;
  out.u16(static_cast<std::uint16_t>(peaks.size()));
  write_mz_values(out, peaks);
  for (const NominalPeak& peak : peaks) write_abundance(out, peak.abundance);
  return out.take();
}

Bytes encode_data_record(const DataRecord& record) {
  ByteWriter out;
  write_fixed_part(out, record.head.fixed);
  out.c_string(record.head.names);
  write_links(out, record.head);
  // The packed peaks carry their own count and may contain zeros, so they are appended without a
  // terminator.
  out.c_string(record.head.formula).append(record.packed_peaks);
  write_tail(out, record.tail);
  return out.take();
}

Bytes encode_side_text(std::string_view text) {
  constexpr std::size_t kLongestCompressed = 0xFF'FFFF;
  const Bytes stream = compress_bytes(bytes_of(text));
  ByteWriter out;
  // The stream must save more than its four-byte header costs: a text of 100 bytes stays plain
  // with a stream of 96 and is compressed with one of 95. The length has three bytes, which sets
  // the upper limit.
  if (stream.size() + sizeof(std::uint32_t) >= text.size() || text.size() > kLongestCompressed) {
    return out.text(text).take();
  }
  // The mark takes the low byte, which `decode_side_text` finds first, and the length the three
  // above it. A text of 1000 bytes gives 0x3E802.
  return out.u32(static_cast<std::uint32_t>(text.size() << 8 | kCompressedSideText))
      .append(stream)
      .take();
}

}  // namespace radida
