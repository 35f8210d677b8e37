// Spectra, names and texts through the blocks of the legacy entry.
#include <gmock/gmock.h>

#include "base/text.h"
#include "search_api/legacy/legacy_host.h"
#include "support/library_writer.h"
#include "support/user_library.h"

namespace radida::test {
namespace {

// Drives the legacy entry through blocks that the host owns. A test opens its libraries, fills
// blocks such as query, record, names or range, calls run with an operation code, and checks what
// came back in the same blocks. The blocks outlive a call, so a value left by one step is input to
// the next unless the test assigns the block anew. Sizes and counts in a block state the room for
// an answer, and several tests check that a longer answer is cut to it.
class LegacyRecords : public LegacyHost {
 protected:
  // Sets just the name and a single peak; the other fields of record and query go in as the test
  // left them, which is how a test adds a precursor, a charge or a wide id.
  std::int32_t add(std::string_view name) {
    copy_bounded(record.name, name);
    query.num_peaks = 1;
    query.mz[0] = 50;
    query.abundance[0] = 999;
    return run(RADIDA_OP_ADD_SPECTRUM);
  }
};

TEST_F(LegacyRecords, EachLevelSeesItsOwnFields) {
  ASSERT_EQ(open({create_user_library(folder / "own")}), 0);
  char line[] = "50.01\t999";
  char* lines[] = {line};
  query.peak_lines = lines;
  query.peak_lines_count = 1;
  query.precursor_mz = 0x776E978D;  // 123.456
  radida_ri_list indexes = {{{1500, 3, 2, 'M'}, {20000, 0, 1, 'N'}, {1490, 0, 1, 'V'}}, 3};
  record.ri_list = &indexes;
  // The block's charge is unsigned, so -2 travels as 254 and has to be cast back to a signed byte
  // when it is checked.
  record.charge = static_cast<std::uint8_t>(-2);
  ASSERT_EQ(add("Anion"), 0);

  // The same stored spectrum is read at four levels. 123.456 is absent at 2.0, comes as hundredths
  // (12346) at 2.1.4, and in packed form from 2.2 on. An ri_count of 9 means that the list was not
  // touched.
  const struct {
    std::string_view version;
    std::uint32_t precursor, ri_count;
    std::int8_t charge;
  } cases[] = {{"2.0", 0, 9, 0},
               {"2.1.4", 12346, 9, 0},
               {"2.2", 0x776E978D, 1, 0},
               {"2.3", 0x776E978D, 1, -2}};
  for (const auto& [version, precursor, ri_count, charge] : cases) {
    ASSERT_EQ(run(RADIDA_OP_SET_LEVEL, version), 0);
    // The blocks are cleared on each pass so that a value from the level before cannot pass for an
    // answer. The count starts at 9 rather than 0 to tell an untouched list from an empty one.
    spectrum = {};
    indexes = {.count = 9};
    record = {.ri_list = &indexes};
    ASSERT_EQ(read(1), 0);
    EXPECT_EQ(+spectrum.precursor_mz, precursor) << version;
    EXPECT_EQ(+indexes.count, ri_count) << version;
    EXPECT_EQ(static_cast<std::int8_t>(record.charge), charge) << version;
  }
  // These rows were filled by the last pass, at level 2.3. Of the three rows stored, the one of
  // type M comes back, with its other values intact.
  EXPECT_EQ(text_of(bytes_of_block(indexes.rows[0])),
            text_of(bytes_of_block(radida_ri_row{1500, 3, 2, 'M'})));
}

TEST_F(LegacyRecords, ReadingFillsOnlyTheRoomThatIsOffered) {
  ASSERT_EQ(open({write_library(folder / "main", LibraryKind::Main,
                                {{.id = 70000,
                                  .synonyms = {"one", "two"},
                                  .cas = 50000,
                                  .contributor = "A long story"}}),
                  write_library(folder / "linked", LibraryKind::CasLinked,
                                {{.id = 1, .cas = 50000}, {.id = 2, .cas = 50000}})}),
            0);
  // Seven bytes hold six characters and the terminator, so "A long story" must come back as "A
  // long".
  std::vector<char> comment(7);
  std::vector<char> tags(100);
  std::vector<Locator> same_cas(1);
  // same_cas_count is the room on the way in and the number filled on the way out. Two linked
  // spectra share the CAS number, but there is room for one locator, so a second would be written
  // past the vector.
  record = {.comment = comment.data(),
            .comment_size = 7,
            .tags = tags.data(),
            .tags_capacity = 100,
            .same_cas_count = 1,
            .same_cas = same_cas.data()};
  ASSERT_EQ(read(70000), 0);
  EXPECT_EQ(+record.id, 70000U);
  EXPECT_EQ(field_text(comment), "A long");
  EXPECT_EQ(+record.tags_count, 2U);
  EXPECT_EQ(+record.same_cas_count, 1U);
  // Libraries are numbered from 0 in the order they were opened, so the linked one is 1.
  EXPECT_EQ(same_cas[0].library, 1);
}

TEST_F(LegacyRecords, ReadingLooksUpTheSampleReferences) {
  ASSERT_EQ(open({write_library(
                folder / "user", LibraryKind::User,
                {{.comment = "Sample=1(R4)", .precursor_mz = 20000, .peak_text = "50.0\t10\n"}})}),
            0);
  // The file is written after the library has been opened, and the read must still find it. R4 in
  // the comment's Sample field is the key that leads to "Serum".
  folder.write("user/references.txt", "R4:Serum\n");
  char references[32];
  char comment[32];
  record = {.comment = comment,
            .comment_size = sizeof comment,
            .references = references,
            .references_size = sizeof references};
  ASSERT_EQ(read(1), 0);
  EXPECT_EQ(+record.references_count, 1U);
  EXPECT_STREQ(references, "R4 Serum");
}

// 70000 is 65536 + 4464, so an id cut to 16 bits would land on the stored spectrum 4464. Adding,
// reading and deleting 70000 must leave that one in place.
TEST_F(LegacyRecords, WideIdsKeepTheirHighHalf) {
  const auto stored = [](std::uint32_t id) {
    return StoredSpectrum{.id = id,
                          .name = "Stored",
                          .formula = "CH4",
                          .cas = 74828,
                          .mw = 16,
                          .compound_id = id,
                          .compound_hash = "None"};
  };
  ASSERT_EQ(open({write_library(folder / "wide", LibraryKind::WideUser, {stored(4464)})}), 0);
  record.id = 70000;
  // Asks for the id in the record to be kept, which the check after the add relies on.
  record.peptide_flags = RADIDA_RECORD_KEEPS_ID;
  ASSERT_EQ(add("High"), 0);
  EXPECT_EQ(+record.id, 70000U);

  ASSERT_EQ(run(RADIDA_OP_DELETE_SPECTRUM, "70000"), 0);
  EXPECT_EQ(read(70000), -1);
  EXPECT_EQ(read(4464), 0);
}

TEST_F(LegacyRecords, ListsTheNamesOfAUserLibrary) {
  ASSERT_EQ(open({create_user_library(folder / "own")}), 0);
  for (const char* name : {"Toluene", "2-Butanol", "Acetone"}) ASSERT_EQ(add(name), 0);
  // The sort is built once the three names are in, before the listing asks for alphabetic order.
  ASSERT_EQ(run(RADIDA_OP_BUILD_NAME_SORT), 0);
  char listed[2][12];
  // The key has 18 characters, padded with blanks, and a terminator.
  char key[19];
  std::int32_t marks[2];
  names = {.options = RADIDA_NAMES_ALPHABETIC,
           .max_hits = 2,
           .entry_size = 12,
           .out_text = listed[0],
           .scores = scores,
           .marks = marks,
           .key_text = key};
  ASSERT_EQ(run(RADIDA_OP_MAKE_NAME_KEY, "2-Butanol"), 0);
  EXPECT_STREQ(key, "BUTANOL 2BUTANOL  ");

  // The page starts one name before the key, so Acetone comes ahead of 2-Butanol, which sorts
  // under B despite its leading digit. The count found covers all three names, not just the two
  // that fit.
  ASSERT_EQ(run(RADIDA_OP_LIST_NAMES, key), 0);
  EXPECT_THAT(listed, testing::ElementsAre(testing::StrEq("Acetone"), testing::StrEq("2-Butanol")));
  EXPECT_EQ(+names.found, 3U);
  // "#2" is a position counted from 0, so the page starts at the third name and holds one entry.
  ASSERT_EQ(run(RADIDA_OP_NEXT_NAMES, "#2"), 0);
  EXPECT_EQ(+names.count, 1U);
  EXPECT_STREQ(listed[0], "Toluene");
}

TEST_F(LegacyRecords, ConvertsTextsInTheHostsBuffers) {
  ASSERT_EQ(open({create_user_library(folder / "own"),
                  write_library(folder / "main", LibraryKind::Main, {{}})}),
            0);
  ASSERT_EQ(run(RADIDA_OP_WORDS_TO_GREEK, ".ALPHA.-Pinene"), 0);
  EXPECT_STREQ(text.c_str(), "\xE0-Pinene");
  // The answer has no more room than the eight characters of the input, so ".alpha.-Pinene" is cut
  // after the hyphen.
  ASSERT_EQ(run(RADIDA_OP_GREEK_TO_WORDS, "\xE0-Pinene"), 0);
  EXPECT_STREQ(text.c_str(), ".alpha.-");

  // The rewrite puts in the missing number of modifications and spells out u4. The longer text is
  // cut to 23 characters and a terminator.
  char comment[24] = "Mods=/3,C,u4";
  record = {.comment = comment, .comment_size = sizeof comment};
  ASSERT_EQ(run(RADIDA_OP_REWRITE_MODS), 0);
  EXPECT_STREQ(comment, "Mods=1/3,C,Carbamidomet");

  ASSERT_EQ(run(RADIDA_OP_ALL_LACKING_FEATURE, "0"), 0);
  EXPECT_STREQ(record.name, " !");

  ASSERT_EQ(run(RADIDA_OP_EXACT_MASS_KEYS, "m 100.5 a 500"), 0);
  EXPECT_EQ(+range.low, 0x74800000U);
  // The range still holds the keys of the call before, so the zero shows that a failing call
  // clears it.
  EXPECT_EQ(run(RADIDA_OP_PRECURSOR_KEYS, "m 0.5 a 0"), 17);
  EXPECT_EQ(+range.low, 0U);

  // Each text takes 8 bytes with its terminator, hence the steps of 8 below. The literals are kept
  // apart because "\050" within one literal would be read as a single octal character.
  char peaks[] =
      "50.1\t10\0"
      "50.2\t30\0"
      "77.0\t80\0";
  char* lines[] = {peaks, peaks + 8, peaks + 16};
  query = {.peak_lines_count = 3,
           .peak_lines = lines,
           .peak_lines_capacity = 3,
           .peak_text = peaks,
           .peak_text_size = sizeof peaks};
  ASSERT_EQ(run(RADIDA_OP_PEAKS_FROM_TEXTS), 0);
  EXPECT_EQ(+query.num_peaks, 2U);
  // 10 + 30 = 40 against a base peak of 80 gives 40 / 80 * 999 = 499.5, rounded to 500.
  EXPECT_EQ(+query.abundance[0], 500U) << "the two peaks at 50 are summed";
}

}  // namespace
}  // namespace radida::test
