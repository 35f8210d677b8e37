// Lookups through the blocks of the legacy entry.
#include <gmock/gmock.h>

#include "base/text.h"
#include "search_api/legacy/legacy_host.h"
#include "support/hits.h"
#include "support/library_writer.h"

namespace radida::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::StrEq;

// Looks spectra, masses and names up in a user library, number 1 in a selection, and a main
// library, number 2. Results come back through the blocks: hits as locators, which `find` turns
// into IDs, mass keys in the range block, names and their numbers in the name block. The IDs lie
// around the 16-bit limit, so that a number cut short would lead to a wrong spectrum.
class LegacyLookups : public LegacyHost {
 protected:
  void SetUp() override {
    ASSERT_EQ(open({write_library(folder / "user", LibraryKind::User,
                                  {{.id = 4464,
                                    .name = "Cation",
                                    .cas = 50000,
                                    .precursor_mz = radida_dbl_to_f32(100.5),
                                    .peak_text = "50.0\t10\n"},
                                   {.id = 65535, .name = "Last", .library_number = 900}}),
                    write_main()}),
              0);
  }

  LibraryFolder write_main() {
    using enum FileKind;
    LibraryWriter writer(folder / "main", LibraryKind::Main);
    writer.add({.id = 70000, .cas = 50000, .library_number = 901});
    // The padding and each line take 8 bytes: a number of four bytes, lowest first, three letters
    // and the newline. Ant, Bee and Cat therefore start at 8, 16 and 24, the positions stored
    // under their keys below. The `s` suffix keeps the zero bytes, at which a plain C string would
    // end.
    folder.write("main/NAMESORT.ASC", "padding\n\1\0\0\0Ant\n\2\0\0\0Bee\n\3\0\0\0Cat\n"s);
    for (const auto& [key, line] : {std::pair{"ANT"s, 8U}, {"BEE", 16}, {"CAT", 24}}) {
      writer.add_key(AlphanumericNameIndex, bytes_of(key + std::string(15, ' ')), line);
    }
    writer.add_keyed_record(LongAlphabeticNameIndex, bytes_of("A"), {});
    writer.add_keyed_record(LongAlphanumericNameIndex, bytes_of("A"), {});
    // Four header bytes and then the text. Lowest byte first, the header reads as 9 and 0x102.
    suffix_position = writer.add_record(NameSuffixData, bytes_of("\x09\x00\x02\x01suffix"s));
    return writer.finish();
  }

  Listed find(std::uint32_t operation, std::string_view argument) {
    const std::int32_t result = run(operation, argument);
    return {result, ids_of(host, {locators, hits.count})};
  }

  std::uint32_t suffix_position = 0;
};

TEST_F(LegacyLookups, ListSpectraByTheirNumbers) {
  // With room for one hit, each call gives one ID, and an empty argument goes on from the last.
  hits.capacity = 1;
  EXPECT_EQ(find(RADIDA_OP_WALK_IDS, "1"), (Listed{0, {4464}}));
  EXPECT_EQ(find(RADIDA_OP_WALK_IDS, ""), (Listed{0, {65535}}));
  EXPECT_EQ(find(RADIDA_OP_WALK_IDS, ""), Listed{0}) << "the walk does not wrap at 16 bits";
  // In 16 bits 70000 would become 70000 - 65536 = 4464, an ID that the selected user library does
  // have.
  EXPECT_EQ(run(RADIDA_OP_DELETE_SPECTRUM, "70000"), -1) << "nor does an ID";

  hits.capacity = kRoom;
  io.library_selection = "\2\1";
  EXPECT_EQ(find(RADIDA_OP_FIND_BY_SECOND_CAS, "50-00-0"), (Listed{0, {70000, 4464}}));
  // These hits follow the order of the numbers asked for, while the CAS hits above follow the
  // order of the selection.
  EXPECT_EQ(find(RADIDA_OP_FIND_BY_CATALOGUE_NUMBER, "900, 901"), (Listed{0, {65535, 70000}}));
  ASSERT_EQ(run(RADIDA_OP_SELECTED_LACKING_FEATURE, "20"), 0);
  // One character for each selected library, in the order of the selection: a blank for the main
  // library, '!' for the user library, which lacks the keys.
  EXPECT_STREQ(record.name, " !") << "only the main library has long name keys";
}

TEST_F(LegacyLookups, ReportTheKeysOfAMassQuery) {
  // 100 is 0x74800000, 101 is 0x74A00000 and 2 is 0x48000000.
  const auto keys = [&](std::uint32_t operation, std::string_view argument) {
    // A 7 that is still there afterwards shows a field that the operation did not touch.
    range = {.low = 7, .high = 7, .single = 7};
    EXPECT_EQ(run(operation, argument), 0) << operation;
    return std::array{+range.low, +range.high, +range.single};
  };
  for (const auto operation : {RADIDA_OP_ACCURATE_MASS_KEYS, RADIDA_OP_PRECURSOR_KEYS}) {
    // The tolerance is in thousandths, so 100.5 with 500 reaches from 100 to 101.
    EXPECT_THAT(keys(operation, "m 100.5 a 500"), ElementsAre(0x74800000, 0x74A00000, 7));
  }
  // With `r 2` the range runs from 0 to the key of 100, and the key of 2 goes to the single field.
  EXPECT_THAT(keys(RADIDA_OP_PEAK_MASS_KEYS, "m 100 r 2"), ElementsAre(0, 0x74800000, 0x48000000));
  EXPECT_THAT(keys(RADIDA_OP_FIND_BY_PRECURSOR, "m 100.5 a 500 p - i 3"),
              ElementsAre(0x74800000, 0x74A00000, 7));
  // The polarity `p -` arrives as -1 and the isotope `i 3` as 3, each in its own rank.
  EXPECT_EQ(+range.bounds.ranks[0], -1);
  EXPECT_EQ(+range.bounds.ranks[1], 3);
  EXPECT_EQ(+hits.count, 1U);
}

TEST_F(LegacyLookups, NameNoMoreHitsThanTheBufferHolds) {
  ASSERT_EQ(run(RADIDA_OP_FIND_BY_ID, "1-65535"), 0);
  // The first row is the whole buffer, with room for one name of 8 bytes. The second row lies
  // right behind it and would show a name written too far, while both hits still stay in the list.
  char listed[2][8] = {"", "intact"};
  hits.names = listed[0];
  hits.names_size = hits.name_length = 8;
  EXPECT_EQ(find(RADIDA_OP_FILTER_HITS, ""), (Listed{0, {4464, 65535}}));
  EXPECT_THAT(listed, ElementsAre(StrEq("Cation"), StrEq("intact")));
}

TEST_F(LegacyLookups, ListTheMainLibrarysNamesWhenNoPositionsAreWanted) {
  // With scores as the sole buffer, the numbers from NAMESORT.ASC go there. CAT gives Bee and Cat,
  // 2 and 3; the page before runs backwards from 2 to 1.
  names = {.max_hits = 2, .scores = scores};
  ASSERT_EQ(run(RADIDA_OP_LIST_NAMES, "CAT"), 0);
  EXPECT_THAT(std::span(scores, names.count), ElementsAre(2, 3));
  ASSERT_EQ(run(RADIDA_OP_PREVIOUS_NAMES), 0);
  EXPECT_THAT(std::span(scores, names.count), ElementsAre(2, 1));
}

TEST_F(LegacyLookups, ReadANameSuffixOrItsHeader) {
  char suffix[16];
  io.library_selection = "\2";
  names = {.names = suffix, .names_size = sizeof suffix, .number = suffix_position};
  EXPECT_EQ(run(RADIDA_OP_READ_RAW_NAME_SUFFIX), -102);
  // The raw reading is refused without this option. With it the length counts the whole record, 4
  // header bytes and 6 letters, and the text starts at offset 4.
  names.options = RADIDA_NAMES_LONG_KEYS;
  ASSERT_EQ(run(RADIDA_OP_READ_RAW_NAME_SUFFIX), 0);
  EXPECT_EQ(+names.length, 10U);
  EXPECT_STREQ(suffix + 4, "suffix");

  // Without a buffer just the header is reported: its first half as the length, its second half in
  // names_size.
  names.names = nullptr;
  names.names_size = 0;
  ASSERT_EQ(run(RADIDA_OP_READ_NAME_SUFFIX), 0);
  EXPECT_EQ(+names.length, 9U);
  EXPECT_EQ(+names.names_size, 0x102U);
}

TEST_F(LegacyLookups, ReadingSynonymsOnlyChecksTheRecordBlock) {
  char tags[] = "old";
  record = {.tags = tags, .tags_capacity = sizeof tags};
  EXPECT_EQ(run(RADIDA_OP_READ_SYNONYMS), -102);
  // The selected user library has no 70000, yet the answer is 0 and the tags stay as they were: a
  // nonzero ID is enough.
  record.id = 70000;
  EXPECT_EQ(run(RADIDA_OP_READ_SYNONYMS), 0);
  EXPECT_STREQ(tags, "old");
}

}  // namespace
}  // namespace radida::test
