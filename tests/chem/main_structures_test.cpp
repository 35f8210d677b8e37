// The packed structures of a main library, through the codes that find and read them.
#include <gmock/gmock.h>

#include <array>

#include "base/text.h"
#include "chem/main_structures/derivatization.h"
#include "chem/structure/record.h"
#include "storage/library/keys/index_keys.h"
#include "support/host.h"
#include "support/library_writer.h"
#include "support/molfiles.h"
#include "support/system.h"

namespace radida::chem {
namespace {

using test::bytes_from;
using test::packed_methanol;
using testing::ElementsAre;

// Entries must be added before open(), which finishes the writer and gives the library to the
// host. After that, read() fetches an entry by the offset that add() returned.
class MainStructures : public testing::Test {
 protected:
  std::uint32_t add(const Bytes& body) { return writer_.add_structure(body); }

  void open() { ASSERT_EQ(host_.open({writer_.finish()}), 0); }

  int read(std::uint32_t offset, std::uint32_t code = RADIDA_READ_STRUCTURE,
           bool with_text = true) {
    // The request is built anew for each read, but the structures and the text keep what the last
    // read left in them. Tests rely on this to see whether a call clears them.
    request_ = host_.request(std::to_string(offset));
    request_.structure = structures_.data();
    request_.names = with_text ? text_.data() : nullptr;
    request_.out_size = static_cast<std::uint32_t>(text_.size());
    return newsearch(&request_, code);
  }

  // The folder is declared before the writer, whose initialiser takes a path from it.
  test::TempFolder folder_;
  test::LibraryWriter writer_{folder_ / "main", LibraryKind::Main};
  test::Host host_;
  radida_request request_{};
  std::array<StructureRecord, 2> structures_{};
  std::array<char, 24> text_{};
};

TEST_F(MainStructures, UnpacksPointsLabelsAndRings) {
  // The first five bytes count the bonds between two new points, from a new point to a known one
  // and between known points, then the labels and the ring centres. Bond codes follow, two bits
  // each from the low end. A coordinate byte of 127 or -127 is added to the next one: 127 + 127 +
  // 46 = 300, and 127 itself needs a 0 after it. A label on point 255 brings its own coordinates,
  // here (-3, 4).
  const std::uint32_t offset = add(bytes_from({
      1,   1,   1,  3,    1,    0b11'01'00,                  // single, double, aromatic
      127, 127, 46, -127, -127, -46,        127, 0,  5,      // (300, -300) to (127, 5)
      7,   8,   1,                                           // (7, 8) to point 1
      2,   0,                                                // point 2 to point 0
      1,   10,  2,  'N',  '+',  0,          255, -3, 4, 18,  // labels
      9,   10,                                               // ring centre
  }));
  open();
  // Leaves a mark from outside in the record. The expected record has no stereo, so the read must
  // wipe it.
  structures_[0].bond_stereo[5] = 1;
  ASSERT_EQ(read(offset), 0);
  // Each bond gets its own two end points, so shared ones are repeated: (127, 5) is both point 1
  // and point 3. Three bonds make six end points, and the free label adds the seventh.
  const StructureRecord expected = {.point_x = {300, 127, 7, 127, 7, 300, -3},
                                    .point_y = {-300, 5, 8, 5, 8, -300, 4},
                                    .end_point_count = 6,
                                    .point_count = 7,
                                    .bond_code = {0, 1, 3},
                                    .ring_x = {9},
                                    .ring_y = {10},
                                    .ring_count = 1,
                                    .label_x = {127, 7, -3},
                                    .label_y = {5, 8, 4},
                                    .label_count = 3,
                                    .flags = 10,
                                    .label_point = {1, 2, 6},
                                    .labels = {"Cl", "N+", "?"}};
  EXPECT_TRUE(are_identical(structures_[0], expected));
}

TEST_F(MainStructures, UnpacksStereoWithSkipsAndJumps) {
  // 40 bonds, of which numbers 5 and 6 are double.
  ByteWriter body;
  // The 40 bond codes take ten bytes: the two here after the five counts and eight of the zeros.
  // The other 160 zeros are four coordinates for each bond.
  body.append(bytes_from({40, 0, 0, 0, 0, 0, 0b01'01'00})).zeros(8 + 160);
  // From bond 1: reversed wedge, skip 3, either, reversed either, hash and jump 8, either and jump
  // 16 * 9 + 5 - 129 = 20, wedge.
  const std::uint32_t offset =
      add(body.append(bytes_from({6, 1, 0x85, 0x73, 0x2A, 0x9B, 0x15})).take());
  open();
  ASSERT_EQ(read(offset), 0);
  std::map<int, int> stereo;
  for (int bond = 0; bond < 40; ++bond) {
    if (structures_[0].bond_stereo[bond] != 0) stereo[bond] = structures_[0].bond_stereo[bond];
  }
  // An either mark becomes 3 on the double bond 5 but 4 on the single bond 15. Bond 6 is double
  // and marked as reversed either, and it keeps 0. The jumps lead from 7 to 7 + 8 = 15 and on to
  // 15 + 20 = 35.
  EXPECT_EQ(stereo, (std::map<int, int>{{1, -1}, {5, 3}, {7, 6}, {15, 4}, {35, 1}}));
}

TEST_F(MainStructures, RefusesDamagedEntries) {
  // In order: an empty entry, a ring without points, 128 bonds, a bond with three of its four
  // coordinates, a bond to a missing point, a label on point 2 of a two-point drawing, a control
  // character in a label, three stereo bytes announced but two present, a derivative with three of
  // the four bytes of its first number, and an offset beyond the entries.
  const std::pair<std::uint32_t, int> cases[] = {
      {add({}), -4},
      {add(bytes_from({0, 0, 0, 0, 1, 5, 5})), -1},
      {add(ByteWriter().u8(128).zeros(600).take()), -1},
      {add(bytes_from({1, 0, 0, 0, 0, 0, 1, 2, 3})), -8},
      {add(bytes_from({0, 1, 0, 0, 0, 0, 1, 2, 1})), -8},
      {add(bytes_from({1, 0, 0, 1, 0, 0, 0, 0, 20, 0, 2, 1})), -8},
      {add(bytes_from({1, 0, 0, 1, 0, 0, 0, 0, 20, 0, 1, 'N', 7, 0})), -8},
      {add(packed_methanol({3, 0, 1})), -8},
      {add(packed_methanol({0, 2, 1, 0, 0})), -9},
      {100000, -4},
  };
  // Before a library is open the result is -2, whatever the offset.
  EXPECT_EQ(read(1), -2);
  open();
  for (const auto& [offset, result] : cases) EXPECT_EQ(read(offset), result) << offset;

  // The record is cleared before each read, and keeps what came before a fault.
  EXPECT_EQ(read(cases[5].first), -8);
  EXPECT_EQ(structures_[0].point_x[1], 20);
  EXPECT_EQ(read(cases[0].first), -4);
  EXPECT_FALSE(has_points(structures_[0]));
}

TEST_F(MainStructures, KeepsAsManyLabelsAsTheRecordHolds) {
  ByteWriter body;
  // One bond and 255 labels, the most that the count byte can state.
  body.append(bytes_from({1, 0, 0, 255, 0, 0, 0, 0, 20, 0}));
  for (int label = 0; label < 255; ++label) body.append(bytes_from({0, 1}));
  const std::uint32_t offset = add(body.take());
  open();
  ASSERT_EQ(read(offset), 0);
  // The label too many is dropped and the read still succeeds. The last one kept has index 253.
  EXPECT_EQ(+structures_[0].label_count, 254);
  EXPECT_STREQ(structures_[0].labels[253], "O");
}

TEST_F(MainStructures, ReadsAStructureWithItsDerivative) {
  // The order of these entries matters. After the empty stereo list, a 1 marks a structure with a
  // derivative and a 2 marks the derivative. The first carries no offset, so its derivative is the
  // entry added next.
  const std::uint32_t alone = add(packed_methanol());
  const std::uint32_t pair = add(packed_methanol({0, 1}));
  const std::uint32_t derivative = add(packed_methanol({0, 2, 0x34, 0x12, 0, 0, 2, 19, 65}));
  const std::uint32_t without_text = add(packed_methanol({0, 1}));
  add(packed_methanol({0, 2, 7, 0, 0, 0, 1, 128}));
  open();

  ASSERT_EQ(read(pair, RADIDA_READ_STRUCTURE_PAIR), 0);
  EXPECT_EQ(field_text(text_), "+ TMS 2");
  EXPECT_EQ(+request_.option_word, 2U);
  // The four bytes after the 2 are a number with its low byte first: 0x34, 0x12, 0, 0.
  EXPECT_EQ(+request_.work.words.progress_tag, 0x1234U);
  EXPECT_THAT(test::labels_of(structures_[1]), ElementsAre("OH"));

  // This entry has no derivative, so the text and the second structure left by the read above must
  // be emptied.
  EXPECT_EQ(read(alone, RADIDA_READ_STRUCTURE_PAIR), 0);
  EXPECT_EQ(field_text(text_), "");
  EXPECT_FALSE(has_points(structures_[1]));
  // A derivative cannot be read as the first of a pair, and a derivative whose description yields
  // no text gives 111.
  EXPECT_EQ(read(derivative, RADIDA_READ_STRUCTURE_PAIR), -102);
  EXPECT_EQ(read(without_text, RADIDA_READ_STRUCTURE_PAIR), 111);

  // Without a text buffer the derivative is not looked at.
  EXPECT_EQ(read(without_text, RADIDA_READ_STRUCTURE_PAIR, false), 0);
  EXPECT_EQ(read(derivative, RADIDA_READ_STRUCTURE_PAIR, false), 0);
  EXPECT_FALSE(has_points(structures_[1]));
}

TEST_F(MainStructures, AreFoundByCasAndByTheSpectrumsId) {
  const std::uint32_t position = writer_.add({.id = 7, .cas = 67561});
  // Two entries with the same drawing, one for each index, so the offset that comes back tells
  // which index was used.
  const std::uint32_t by_id = add(packed_methanol());
  const std::uint32_t by_cas = add(packed_methanol());
  writer_.add_key(FileKind::StructureIdIndex, number_key(FileKind::StructureIdIndex, 7), by_id);
  writer_.add_key(FileKind::StructureCasIndex, number_key(FileKind::StructureCasIndex, 67561),
                  by_cas);
  EXPECT_EQ(host_.run(RADIDA_FIND_STRUCTURE_BY_CAS, "67561"), -103);
  open();
  EXPECT_EQ(host_.run(RADIDA_FIND_STRUCTURE_BY_CAS, "67562"), -1);

  OwnedSpectrum spectrum(test::kAllBuffers);
  radida_request request = host_.request("67561");
  // Both pointers lead to one spectrum, so the code that takes a query and the code that takes a
  // spectrum work on the same record.
  request.spectrum = request.query = spectrum.get();
  ASSERT_EQ(newsearch(&request, RADIDA_FIND_STRUCTURE_BY_CAS), 0);
  EXPECT_EQ(+request.ref_locator.number, by_cas);
  EXPECT_EQ(spectrum->structure_ref.kind, RADIDA_STORE_MAIN);

  ASSERT_EQ(host_.read(make_locator(position, FileKind::IdIndex, 0), *spectrum), 0);
  ASSERT_EQ(newsearch(&request, RADIDA_UPDATE_INCHIKEY_TAG), 0);
  // The stored structure is methanol, so its key is expected. Without InChI the call still
  // succeeds and adds no tag.
  EXPECT_STREQ(spectrum->tags, test::has_inchi() ? "$:28OKKJLVBELUTLKV-UHFFFAOYSA-N" : "");
  ASSERT_EQ(newsearch(&request, RADIDA_FIND_SPECTRUM_STRUCTURE), 0);
  // The spectrum also has a CAS number with an entry of its own, yet the one found by its id is
  // taken.
  EXPECT_EQ(+spectrum->structure_ref.number, by_id);
}

TEST(Derivatization, IsWrittenInWholeWords) {
  const Bytes code = bytes_from({1, 22, 23, 66, 130, 'M' + 128, 'e', 'O' + 128, 0});
  EXPECT_EQ(format_derivatization_text(code, 80), "Acetonide Benzoate Unknown 3 MeO -63");
  // The first two words have 18 characters. Adding a space and Unknown would make 26, over the
  // limit of 25, so the word is left out whole.
  EXPECT_EQ(format_derivatization_text(code, 25), "Acetonide Benzoate");
}

}  // namespace
}  // namespace radida::chem
