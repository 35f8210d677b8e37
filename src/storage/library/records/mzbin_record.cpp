// The mzbin record.
#include "storage/library/records/mzbin_record.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/compression.h"
#include "base/flags.h"
#include "base/numbers.h"
#include "base/text.h"

namespace radida {
namespace {

/// With its NUL.
constexpr std::size_t kTextCapacity = 512;

/// The optional fields behind the formula area, as the high bits of the length word announce them.
enum class Field : std::uint32_t {
  UnusedPair = 1U << 26,
  UnusedWord = 1U << 27,
  SecondUnusedWord = 1U << 28,
  Charge = 1U << 29,
  UnusedBytes = 1U << 30,
  Annotation = 1U << 31,
};

// The three lengths and the field flags, unpacked from one 32-bit word.
struct LengthWord {
  std::size_t name;
  std::size_t peptide;
  std::size_t formula_area;
  Flags<Field> fields;

  // The name's length and the peptide's end in it take 10 bits each, the formula area's length
  // less one 6 bits, and the field flags the top bits.
  static constexpr unsigned kTextBits = 10;
  static constexpr std::uint32_t kTextMask = (1U << kTextBits) - 1;
  static constexpr unsigned kPeptideShift = kTextBits;
  static constexpr unsigned kFormulaShift = 2 * kTextBits;
  static constexpr std::uint32_t kFormulaMask = 0x3F;

  // For example, 0x2090200C gives a name of 12 bytes, a peptide end of 8, a formula area of 9 + 1
  // = 10 bytes and the Charge field. The area thus has 1 to 64 bytes and is never announced as
  // empty. The whole word can serve as flags because no Field uses the length bits.
  static LengthWord decode(std::uint32_t word) {
    return {word & kTextMask, word >> kPeptideShift & kTextMask,
            (word >> kFormulaShift & kFormulaMask) + 1, Flags<Field>::from_bits(word)};
  }
};

enum class Item : std::uint8_t { Conversion = 1, Stability = 2, PrecursorType = 3, CompoundId = 4 };

/// Nothing changes when the item is cut short. False when there is no item.
bool read_item(ByteReader& reader, MzbinRecord::Items& items) {
  // The item is read into a copy, which replaces the original only if the item was complete.
  MzbinRecord::Items read = items;
  switch (reader.read<Item>()) {
    case Item::Conversion:
      read.conversion = reader.u8();
      break;
    case Item::Stability:
      read.stability = reader.u8();
      break;
    case Item::PrecursorType:
      // One that comes after the compound ID does not count.
      if (const std::uint16_t type = reader.u16(); !read.compound_id) read.precursor_type = type;
      break;
    case Item::CompoundId:
      read.compound_id = reader.u32();
      break;
    default:
      // An unknown type ends the items too, as its length is not known.
      return false;
  }
  if (reader.ok()) items = read;
  return reader.ok();
}

void read_formula_area(std::string_view area, MzbinRecord& record) {
  record.formula = field_text(area);
  // The area's last byte closes the items.
  ByteReader items(bytes_of(drop(area.substr(0, area.size() - 1), record.formula.size() + 1)));
  // The items have a reader of their own, so one that is cut short ends the loop without failing
  // the whole record.
  while (read_item(items, record.items)) {
  }
}

TextField take_text_field(ByteReader& reader) {
  // The high bit marks a compressed text and the other 15 bits give the stored length: 0x8014
  // means 20 compressed bytes.
  constexpr std::uint16_t kCompressed = 0x8000;
  const std::uint16_t header = reader.u16();
  return {reader.take(header & (kCompressed - 1)), (header & kCompressed) != 0};
}

MzbinRecord::Annotation read_annotation(ByteReader& reader) {
  // The first byte holds the instrument class in its low 5 bits and two peptide flags above them.
  constexpr std::uint8_t kInstrumentClassMask = 0x1F;
  constexpr unsigned kPeptideFlagsShift = 5;
  constexpr std::uint8_t kPeptideFlagsMask = 0x03;
  constexpr std::uint8_t kHasFullName = 0x80;
  constexpr std::uint8_t kHasPrecursorType = 0x01;
  // A first byte of 0xA3 gives instrument class 3, peptide flags 1 and a full name. The second
  // byte is read before that name because both bytes precede the texts.
  const std::uint8_t first = reader.u8();
  const std::uint8_t second = reader.u8();
  MzbinRecord::Annotation annotation;
  annotation.instrument_class = first & kInstrumentClassMask;
  annotation.peptide_flags = first >> kPeptideFlagsShift & kPeptideFlagsMask;
  if ((first & kHasFullName) != 0) annotation.full_name = take_text_field(reader);
  if ((second & kHasPrecursorType) != 0) {
    // One byte with the length comes before the text itself.
    annotation.precursor_type = text_of(reader.take(reader.u8()));
  }
  return annotation;
}

// The fields follow each other in the order of their bits and carry no lengths. Those without a
// use must therefore be skipped by their exact width, or everything after them would be read from
// the wrong place.
void read_optional_fields(ByteReader& reader, Flags<Field> fields, MzbinRecord& record) {
  if (fields.has(Field::UnusedPair)) reader.skip(4);
  if (fields.has(Field::UnusedWord)) reader.skip(2);
  if (fields.has(Field::SecondUnusedWord)) reader.skip(2);
  if (fields.has(Field::Charge)) record.stored_charge = reader.i8();
  if (fields.has(Field::UnusedBytes)) reader.skip(3);
  if (fields.has(Field::Annotation)) record.annotation = read_annotation(reader);
}

// A layout that is already sorted, or unknown, comes back unchanged, which sort_mzbin_peaks()
// takes as the sign that there is nothing to do.
MzbinLayout sorted_layout(MzbinLayout layout) {
  switch (layout) {
    case MzbinLayout::UnsortedPlain:
      return MzbinLayout::Plain;
    case MzbinLayout::UnsortedAnnotated:
      return MzbinLayout::Annotated;
    case MzbinLayout::UnsortedExtended:
      return MzbinLayout::Extended;
    default:
      return layout;
  }
}

bool comes_before(const MzbinPeak& a, const MzbinPeak& b) {
  constexpr int kFlagBits = 2;
  // The two flag bits are shifted out, so they do not affect the order: 0x0403 and 0x0400 both
  // become 0x0100 and tie.
  return a.mz != b.mz ? a.mz < b.mz : a.intensity >> kFlagBits > b.intensity >> kFlagBits;
}

}  // namespace

std::string read_text_field(const TextField& field) {
  // The limit holds for the stored bytes, whether they are compressed or not.
  if (field.stored.size() >= kTextCapacity) return {};
  if (!field.compressed) return std::string(field_text(text_of(field.stored)));

  ByteReader reader(field.stored);
  // A compressed text begins with its inflated length, which is only checked here: it must be from
  // 1 to 512. The result is taken from the zero-filled buffer without its last byte, hence at most
  // 511 characters.
  const std::size_t length = reader.u16();
  std::array<std::byte, kTextCapacity> text{};
  if (length == 0 || length > text.size() || !uncompress_bytes(reader.rest(), text)) return {};
  return std::string(field_text(text_of(text).substr(0, kTextCapacity - 1)));
}

int MzbinRecord::charge() const {
  // Presence decides, so a stored charge of 0 also wins over the name.
  if (stored_charge) return *stored_charge;
  // With the name "PEPTIDE/2" and a peptide length of 7, the '/' is at index 7 and the number
  // behind it gives 2.
  if (peptide_length == 0 || char_at(name, peptide_length) != '/') return 0;
  return leading_int(name.substr(peptide_length + 1));
}

std::optional<MzbinRecord> parse_mzbin_record(ByteView bytes) {
  ByteReader reader(bytes);
  MzbinRecord record;
  record.layout = reader.read<MzbinLayout>();
  record.replicates = reader.u16();
  record.id = reader.u32();
  record.cas = reader.i32();
  record.library_number = reader.u32();
  record.precursor_mz = reader.u32();
  record.mass = reader.u32();
  const LengthWord lengths = LengthWord::decode(reader.u32());
  const std::uint32_t peak_bytes = reader.u32();
  reader.skip(sizeof(std::uint32_t));

  // The fixed part of 36 bytes ends here. The parts that follow have no offsets, so they must be
  // taken in just this order.
  record.peak_data = reader.take(peak_bytes);
  record.name = text_of(reader.take(lengths.name));
  record.peptide_length = lengths.peptide;
  // One byte lies between the name and the formula area that neither length counts.
  reader.skip(1);
  read_formula_area(text_of(reader.take(lengths.formula_area)), record);
  read_optional_fields(reader, lengths.fields, record);
  // One check at the end covers all the reads above. The peptide's end must also lie within the
  // name, as charge() cuts the name there.
  if (!reader.ok() || lengths.peptide > lengths.name) return std::nullopt;
  return record;
}

void sort_mzbin_peaks(std::span<std::byte> bytes) {
  const auto layout = ByteReader(bytes).read<MzbinLayout>();
  if (sorted_layout(layout) == layout) return;
  const std::optional<MzbinRecord> record = parse_mzbin_record(bytes);
  // A record that does not parse is left as it is, with its layout still unsorted.
  if (!record) return;

  std::vector<MzbinPeak> peaks(record->peak_count());
  // The peaks are copied out first, because peak_data points into the very bytes that are
  // overwritten below.
  for (std::size_t i = 0; i < peaks.size(); ++i) peaks[i] = record->peak(i);
  // A stable sort keeps peaks that tie in their stored order.
  std::ranges::stable_sort(peaks, comes_before);

  const auto put = [&bytes](std::size_t offset, auto value) {
    // Copying bytewise allows for offsets that are not aligned, as with peaks of 6 bytes.
    std::memcpy(&bytes[offset], &value, sizeof value);
    return offset + sizeof value;
  };
  // The parsed record keeps its old layout value, but has_annotated_peaks() answers the same for
  // both, so it can still be asked below.
  put(0, sorted_layout(layout));
  auto offset = static_cast<std::size_t>(record->peak_data.data() - bytes.data());
  for (const MzbinPeak& peak : peaks) {
    offset = put(offset, peak.mz);
    // The annotation is written only where it was stored. Each peak thus takes its 6 or 8 bytes as
    // before, and the sorted peaks fill exactly the space of the old ones.
    if (record->has_annotated_peaks()) offset = put(offset, peak.annotation);
    offset = put(offset, peak.intensity);
  }
}

}  // namespace radida
