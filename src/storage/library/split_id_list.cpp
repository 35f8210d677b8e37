// The keys and ID lists of the second and third form of peak_pm0.
#include "storage/library/split_id_list.h"

#include "base/numbers.h"

namespace radida {
namespace {

/// The third form stores fractions plus 128, so that their bytes sort like the m/z.
constexpr int kFractionBias = 128;

// Stored 0 gives -128, 128 gives 0 and 192 gives 64.
constexpr std::int8_t unbiased(std::uint8_t fraction) {
  return static_cast<std::int8_t>(fraction - kFractionBias);
}

SplitEntry read_entry_by_peak(ByteReader& reader, std::uint16_t peak, const SplitKey& key) {
  SplitEntry entry{.id_offset = reader.u16(), .segment = key.segment, .rank = key.rank};
  // The nominal precursor stands before both fractions, and the peak's fraction comes first, so
  // the order of these reads is the format. An entry takes 6 bytes, here, and 8 in the third form.
  const std::uint16_t precursor = reader.u16();
  entry.peak = SplitMz::of(peak, reader.i8());
  entry.precursor = SplitMz::of(precursor, reader.i8());
  return entry;
}

SplitEntry read_entry_by_precursor(ByteReader& reader, std::uint16_t precursor) {
  SplitEntry entry{.id_offset = reader.u16()};
  entry.precursor = SplitMz::of(precursor, unbiased(reader.u8()));
  // Read into a local because it precedes the nominal peak, and C++ does not fix the order in
  // which arguments are evaluated.
  const std::int8_t peak_fraction = unbiased(reader.u8());
  entry.peak = SplitMz::of(reader.u16(), peak_fraction);
  entry.segment = reader.u8();
  entry.rank = reader.i8();
  return entry;
}

}  // namespace

SplitMz split_mz_key(double mz) {
  // 100.5 becomes 25728 steps, which split into nominal 101 and fraction -128. A NaN fails both
  // comparisons and gives 0.
  return {mz > 1.0 && mz < UINT16_MAX ? round_half_up(mz * SplitMz::kSteps) : 0};
}

KeyRange split_key_range(SplitLayout layout, SplitMz low, SplitMz high) {
  ByteWriter first;
  first.big_u16(low.nominal());
  if (layout == SplitLayout::ByPrecursor) {
    // For 100.25 the key starts with 0x00 0x64 0xC0, and for 100.75, which is 101 minus 64 steps,
    // with 0x00 0x65 0x40.
    first.u8(static_cast<std::uint8_t>(low.fraction() + kFractionBias));
  }
  return KeyRange::of(first.view(), ByteWriter().big_u16(high.nominal()).view());
}

std::optional<SplitKey> decode_split_key(ByteView key, SplitLayout layout, bool segments) {
  ByteReader reader(key);
  reader.skip(sizeof(std::uint16_t));
  // In the third form this byte is the biased fraction, so the rank means nothing there.
  SplitKey decoded{.rank = reader.i8()};
  // The third form has a byte in this place whatever the width of the IDs.
  if (segments || layout == SplitLayout::ByPrecursor) decoded.segment = reader.u8();
  reader.skip(sizeof(std::uint16_t));
  decoded.lowest = reader.u16();
  decoded.highest = reader.u16();
  // One check covers all reads above: a key needs 9 bytes, or 10 with the segment byte.
  if (!reader.ok()) return std::nullopt;
  return decoded;
}

void decode_split_list(ByteView record, SplitLayout layout, const SplitKey& key,
                       std::vector<SplitEntry>& entries) {
  entries.clear();
  ByteReader reader(record);
  const std::uint16_t nominal = reader.big_u16();
  while (!reader.at_end()) {
    const SplitEntry entry = layout == SplitLayout::ByPeak
                                 ? read_entry_by_peak(reader, nominal, key)
                                 : read_entry_by_precursor(reader, nominal);
    // Free slots are passed on too, so callers must check for an ID offset of 0.
    if (reader.ok()) entries.push_back(entry);
  }
}

}  // namespace radida
