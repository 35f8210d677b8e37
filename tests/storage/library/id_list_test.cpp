// The layouts of the peak indexes, against bytes made by hand.
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <vector>

#include "storage/library/accurate_id_list.h"
#include "storage/library/nominal_id_list.h"

namespace radida {
namespace {

using namespace std::string_view_literals;

// Compares the two kinds of peak index with byte strings written by hand, so that an error made
// alike in writing and reading cannot cancel out. Nominal lists consist of slots of equal size
// that are searched and filled in place. Accurate lists are a stream in which an entry may borrow
// values from the one before, so they are read from the start, as entries_of does by calling next
// until it gives nothing.
std::vector<AccurateEntry> entries_of(std::string_view record, AccurateLayout layout) {
  AccurateListReader reader(bytes_of(record), layout);
  std::vector<AccurateEntry> entries;
  while (const auto entry = reader.next()) entries.push_back(*entry);
  return entries;
}

TEST(NominalIdList, KeysHoldOnlyTheFieldsOfTheirLayout) {
  const NominalKey key{300, 16, 2, 5, 3000, 3001};
  // Numbers are stored low byte first: 300 is 0x012C and becomes 2C 01. This layout has neither
  // segments nor precursors, so the 2, 3000 and 3001 are dropped and five bytes remain.
  EXPECT_EQ(text_of(NominalLayout{}.encode_key(key)), "\x2C\x01\x10\x05\x00"sv);

  const NominalLayout full{.segments = true, .precursors = true};
  const auto stored = "\x2C\x01\x10\x02\x05\x00\xB8\x0B\xB9\x0B"sv;
  EXPECT_EQ(text_of(full.encode_key(key)), stored);
  // The index counts four bytes more than the ten that encode_key writes, so the two lengths are
  // not interchangeable.
  EXPECT_EQ(full.index_format().key_length, 14U);
  EXPECT_EQ(full.decode_key(bytes_of(stored)).value().max_precursor, 3001);
  // One byte short of the full layout is refused rather than read in part.
  EXPECT_FALSE(full.decode_key(bytes_of(stored).first(9)));
}

TEST(NominalIdList, SlotsAreFoundAndFilledInTheStoredBytes) {
  const NominalLayout products{.precursors = true};
  Bytes chunk(9);  // two slots of four bytes, and the start of another
  products.set_slot(chunk, 1, {0x0102, 3001});
  EXPECT_EQ(text_of(chunk), "\0\0\0\0\x02\x01\xB9\x0B\0"sv);
  EXPECT_EQ(products.find_slot(chunk, 0x0102), 1U);
  // An ID of 0 marks a free slot, so searching for 0 is how room for a new entry is found.
  EXPECT_EQ(products.find_slot(chunk, 0), 0U);
  EXPECT_EQ(products.find_slot(chunk, 0, 1), 2U) << "the incomplete slot is no slot";

  // Without precursors a slot is the ID alone, and its neighbour keeps its bytes.
  const NominalLayout peaks;
  // The filler 0xEE would show a precursor written past the two bytes of the first slot.
  Bytes ids(4, std::byte{0xEE});
  peaks.set_slot(ids, 0, {0x0304, 3001});
  EXPECT_EQ(text_of(ids), "\x04\x03\xEE\xEE"sv);
  // No slot is free, and the answer for that is the number of slots, one past the last index.
  EXPECT_EQ(peaks.find_slot(ids, 0), 2U);
  EXPECT_EQ(text_of(peaks.encode_chunk(std::vector<IdSlot>{{5, 9}, {0, 9}})), "\x05\0\0\0"sv);
}

TEST(NominalIdList, AnIdIsFoundWhereverItStandsAmongNearMisses) {
  // Neighbours that differ from the ID by a bit at the edge of either byte, and IDs whose bytes
  // are all 0 or all 1 but for one bit, are where a look at several slots at once could go wrong.
  const NominalLayout peaks;
  for (const std::uint16_t id :
       std::array<std::uint16_t, 6>{0x0000, 0x0001, 0x0100, 0x7FFF, 0x8000, 0xFFFF}) {
    // For the ID 0x0000 these are 0x8000, 0x0001 and 0x0100.
    const std::array<std::uint16_t, 3> misses = {static_cast<std::uint16_t>(id ^ 0x8000),
                                                 static_cast<std::uint16_t>(id ^ 0x0001),
                                                 static_cast<std::uint16_t>(id ^ 0x0100)};
    // Up to eleven slots, or 22 bytes, so that the ID comes to lie in full groups of slots as well
    // as in the remainder behind them.
    for (std::size_t count = 1; count <= 11; ++count) {
      for (std::size_t at = 0; at < count; ++at) {
        Bytes chunk(count * 2 + 1);  // and the start of another slot, which does not count
        for (std::size_t slot = 0; slot < count; ++slot) {
          const std::uint16_t stored = slot == at ? id : misses[slot % misses.size()];
          peaks.set_slot(chunk, slot, {stored});
        }
        for (const std::size_t from : {0U, 1U, 3U, 5U}) {
          // A start behind the ID must miss it, and a miss returns count.
          EXPECT_EQ(peaks.find_slot(chunk, id, from), from <= at ? at : count)
              << "ID " << id << " in slot " << at << " of " << count << ", from " << from;
        }
        // Only the first of two is found.
        if (at + 1 < count) {
          peaks.set_slot(chunk, count - 1, {id});
          EXPECT_EQ(peaks.find_slot(chunk, id), at);
        }
      }
    }
  }
}

TEST(AccurateIdList, LossesShareValuesAndPrecisionWords) {
  std::vector<AccurateEntry> entries = {{0x5001'0203, 7, 100, 0x1234}};
  // These nine entries repeat the value and the precision word of the first, so each takes three
  // bytes instead of seven.
  for (std::uint16_t id = 8; id < 17; ++id) entries.push_back({0x5001'0203, id, 3, 0x1234});
  entries.push_back({0x5001'0A0B, 1, 50, 0x2000});
  AccurateListWriter writer(AccurateLayout::PrecisionLosses, 2, true);
  for (const AccurateEntry& entry : entries) writer.add(entry);

  // The upper half 0x5001 stands once at the start. The first entry then has its ID, 0x64 for 100,
  // the lower half 0x0203 low byte first and the precision word 0x1234 high byte first. In 0x83
  // the top bit says that the value is shared, and the rest is the 3.
  const auto stored =
      "\x01\x50\x02"
      "\x07\x00\x64\x03\x02\x12\x34"
      "\x08\x00\x83\xFF\x09\x00\x83\x0A\x00\x83\x0B\x00\x83\x0C\x00\x83\x0D\x00\x83\x0E\x00\x83"
      "\x0F\x00\x83\x10\x00\x83\xF8"
      "\x01\x00\x32\x0B\x0A\x20\x00"sv;
  EXPECT_EQ(text_of(writer.record()), stored);
  EXPECT_EQ(entries_of(stored, AccurateLayout::PrecisionLosses), entries);
  entries.pop_back();
  // With its last byte missing, the final entry is incomplete and must be dropped, while those
  // before it are still read.
  EXPECT_EQ(entries_of(stored.substr(0, stored.size() - 1), AccurateLayout::PrecisionLosses),
            entries);

  const Bytes key = encode_accurate_key(writer.key(), AccurateLayout::PrecisionLosses);
  // The key begins with the highest value, 0x50010A0B, high byte first, so that comparing keys
  // byte by byte puts them in order of value.
  EXPECT_EQ(text_of(key), "\x50\x01\x0A\x0B\x64\x03\x02\x03\x02\x0B\x80\x00\x20"sv);
  const AccurateKey decoded = decode_accurate_key(key, AccurateLayout::PrecisionLosses).value();
  EXPECT_EQ(decoded.lowest_value, 0x5001'0203U);
  EXPECT_EQ(encode_accurate_key(decoded, AccurateLayout::PrecisionLosses), key);
}

TEST(AccurateIdList, FreeSlotsAreSkippedAndChargeWordsAreLittleEndian) {
  // The reader has to step over the free slots, whatever bytes they still hold, to reach ID 9. Its
  // value joins 0x5001 from the start with the bytes 03 02.
  EXPECT_THAT(entries_of("\x01\x50\x00\x00\x00\x00\x00\x00\x80??\x09\x00\x05\x03\x02\x02\x01"sv,
                         AccurateLayout::ChargeLosses),
              testing::ElementsAre(AccurateEntry{0x5001'0203, 9, 5, charge_word(2, 1)}));
}

TEST(AccurateIdList, PrecisionWordsRoundUpwards) {
  EXPECT_EQ(dbl_to_precision_word(0x1p-27), 0);
  // A word has the exponent above 11 bits of fraction, counted from 2 to the power -27, so 1.0 is
  // 27 << 11.
  EXPECT_EQ(dbl_to_precision_word(1.0), 27 << 11);
  // The next step above 1.0 is 1 + 1/2048, about 1.00049. Rounding to the nearest would give 1.0
  // and claim a better precision than the 1.0001 put in.
  EXPECT_EQ(dbl_to_precision_word(1.0001), (27 << 11) + 1);
  EXPECT_EQ(precision_word_to_dbl((27 << 11) + 1024), 1.5);
}

}  // namespace
}  // namespace radida
