// The peak indexes that the editor does not write.
#include "support/peak_indexes.h"

#include <cmath>
#include <map>
#include <tuple>

#include "storage/spectrum/stored_number.h"

namespace radida::test {
namespace {

std::uint16_t nominal(double mz) { return static_cast<std::uint16_t>(std::lround(mz)); }
// Counts 256ths from the nearest whole m/z, so the result can be negative: 99.75 lies 64 below
// 100. Without a bias that wraps to 192; with a bias of 128 it is stored as 64, and 100.25 as 192.
std::uint8_t fraction(double mz, int bias = 0) {
  return static_cast<std::uint8_t>(std::lround((mz - nominal(mz)) * 256) + bias);
}

}  // namespace

void write_accurate(LibraryWriter& writer, FileKind index, const std::vector<IndexEntry>& entries,
                    AccurateLayout layout) {
  // One list for each upper half of the packed mass, upper half of the ID and polarity. The map
  // also settles the order in which the records are written, while entries within a list keep the
  // caller's order.
  std::map<std::tuple<std::uint32_t, std::uint32_t, bool>, AccurateListWriter> lists;
  for (const IndexEntry& entry : entries) {
    lists
        .try_emplace({dbl_to_packed_f32(entry.mass) >> 16, entry.id >> 16, entry.negative}, layout,
                     id_segment_of(entry.id), entry.negative)
        .first->second.add(
            {dbl_to_packed_f32(entry.mass), id_offset_of(entry.id), entry.rank, entry.word});
  }
  for (const auto& [name, list] : lists) {
    writer.add_keyed_record(index, encode_accurate_key(list.key(), layout), list.record());
  }
}

void write_peak_pm0(LibraryWriter& writer, int form, const std::vector<IndexEntry>& entries) {
  const bool wide = has_32bit_ids(writer.kind());
  // This record has no content; its key alone tells form 2 (1) from any other (2).
  writer.add_keyed_record(FileKind::PeakPm0Index, ByteWriter().u16(0).u8(form == 2 ? 1 : 2).view(),
                          {});
  for (const auto& [id, mz, rank, precursor, word, negative] : entries) {
    ByteWriter key;
    ByteWriter list;
    if (form == 2) {
      key.big_u16(nominal(mz)).u8(rank);
      if (wide) key.u8(id_segment_of(id));
      key.u16(1).u16(nominal(precursor)).u16(nominal(precursor));
      // After the leading m/z an entry takes 2 + 2 + 1 + 1 = 6 bytes, so six zeros make the free
      // slot. The other form needs 8, as its entry also holds the ID segment and rank.
      list.big_u16(nominal(mz)).u16(id_offset_of(id)).u16(nominal(precursor));
      list.u8(fraction(mz)).u8(fraction(precursor)).zeros(6);
    } else {
      key.big_u16(nominal(precursor)).u8(fraction(precursor, 128)).u8(0).u16(1);
      key.u16(nominal(mz)).u16(nominal(mz));
      list.big_u16(nominal(precursor)).u16(id_offset_of(id)).u8(fraction(precursor, 128));
      list.u8(fraction(mz, 128)).u16(nominal(mz)).u8(id_segment_of(id)).u8(rank).zeros(8);
    }
    writer.add_keyed_record(FileKind::PeakPm0Index, key.view(), list.view());
  }
}

}  // namespace radida::test
