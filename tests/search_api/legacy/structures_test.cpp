// Structures through the blocks of the legacy entry.
#include <gmock/gmock.h>

#include "base/text.h"
#include "chem/structure/record.h"
#include "search_api/legacy/legacy_host.h"
#include "storage/library/keys/index_keys.h"
#include "support/library_writer.h"
#include "support/molfiles.h"
#include "support/system.h"
#include "support/user_library.h"

namespace radida::test {
namespace {

using testing::ElementsAre;

// Moves chemical structures between SD files, libraries, molfiles and the host's own block. The
// constructor ties structure to io, so calls that read or write a drawing use that member until a
// test sets the pointer to null. record.structure_ref names a stored structure, and the first test
// follows it from a file into a library and out again, with each step using the reference or
// drawing that an earlier one left.
class LegacyStructures : public LegacyHost {
 protected:
  LegacyStructures() { io.structure = &structure; }

  StructureRecord structure{};
  const Sketch ethanol{.atoms = "C C O", .bonds = "1-2 2-3", .name = "Ethanol"};
};

TEST_F(LegacyStructures, TravelFromAnSdFileIntoALibraryAndBack) {
  ASSERT_EQ(open({create_user_library(folder / "own")}), 0);
  const std::string file = folder.write("two.sdf", chain(3, "Butane").entry() + ethanol.entry());
  // Four files can be open at once, even if they are the same one, and their handles count down
  // from -1. A fifth open is refused with -600.
  for (const int handle : {-1, -2, -3, -4}) {
    ASSERT_EQ(run(RADIDA_OP_OPEN_STRUCTURE_FILE, file), 0);
    EXPECT_EQ(+io.file_handle, handle);
  }
  EXPECT_EQ(run(RADIDA_OP_OPEN_STRUCTURE_FILE, file), -600);

  char listed[4][90];
  StructureRef refs[4];
  radida_structure_search_block listing{
      .capacity = 4, .names = listed[0], .entry_size = 90, .locators = refs, .numbers = numbers};
  io.structure_search = &listing;
  ASSERT_EQ(run(RADIDA_OP_LIST_STRUCTURES, "1"), 0);
  ASSERT_EQ(+listing.count, 2U);
  EXPECT_STREQ(listed[1], "Ethanol");
  // The reference from the listing leads to the second entry. It stays in the record, so the
  // spectrum added below takes the ethanol structure with it.
  record = {.structure_ref = refs[1], .name = "Ethanol"};
  ASSERT_EQ(run(RADIDA_OP_STRUCTURE_BY_ID), 0);
  EXPECT_TRUE(chem::are_identical(structure, ethanol.drawing()));

  query = {.num_peaks = 1, .mz = {31}, .abundance = {999}};
  ASSERT_EQ(run(RADIDA_OP_ADD_SPECTRUM), 0);
  // With the four handles closed, the reads that follow must get the structure from the library
  // and not from the SD file.
  for (const int handle : {-1, -2, -3, -4}) {
    io.file_handle = handle;
    EXPECT_EQ(run(RADIDA_OP_CLOSE_STRUCTURE_FILE), 0);
  }
  ASSERT_EQ(read(1), 0);
  EXPECT_THAT(labels_of(structure), ElementsAre("OH"));
  io.locator = {};
  ASSERT_EQ(run(RADIDA_OP_READ_STRUCTURE), 0);
  EXPECT_THAT(labels_of(structure), ElementsAre("OH"));

  // Emptied so that the label found next cannot be left over from the read before.
  structure = {};
  ASSERT_EQ(run(RADIDA_OP_STRUCTURE_BY_ID), 0);
  EXPECT_THAT(labels_of(structure), ElementsAre("OH"));
  // Without a drawing in the block, the transfer has to fetch the structure that the record refers
  // to. The later transfer is the reverse case: the reference is cleared and the drawing comes
  // from the block.
  io.structure = nullptr;
  ASSERT_EQ(run(RADIDA_OP_TRANSFER_STRUCTURE, folder / "stored.mol"), 0);
  EXPECT_THAT(labels_of(drawing_of(read_file(folder / "stored.mol"))), ElementsAre("OH"));
  io.structure = &structure;

  char tags[64] = "";
  record.tags = tags;
  record.tags_capacity = sizeof tags;
  io.hit_list = nullptr;
  ASSERT_EQ(run(RADIDA_OP_PERCEIVE_STRUCTURE, "0"), 0);
  // The formula and the key depend on the InChI library; where it is not available the call gives
  // -1.
  ASSERT_EQ(run(RADIDA_OP_STRUCTURE_INCHIKEY), has_inchi() ? 0 : -1);
  EXPECT_STREQ(record.formula, has_inchi() ? "C2H6O" : "");
  EXPECT_STREQ(tags, has_inchi() ? "$:28LFQSCWFLJHTTHZ-UHFFFAOYSA-N" : "");

  record.structure_ref = {};
  ASSERT_EQ(run(RADIDA_OP_TRANSFER_STRUCTURE, folder / "out.mol"), 0);
  EXPECT_THAT(labels_of(drawing_of(read_file(folder / "out.mol"))), ElementsAre("OH"));
}

TEST_F(LegacyStructures, AreFoundByIdWithTheirDerivative) {
  LibraryWriter writer(folder / "main", LibraryKind::Main);
  writer.add({.id = 7});
  const std::uint32_t pair = writer.add_structure(packed_methanol({0, 1}));
  writer.add_structure(packed_methanol({0, 2, 0x34, 0x12, 0, 0, 2, 19, 65}));
  // The index leads from spectrum id 7 to the position of the first structure; the one written
  // right after it comes back as the derivative.
  writer.add_key(FileKind::StructureIdIndex, number_key(FileKind::StructureIdIndex, 7), pair);
  ASSERT_EQ(open({writer.finish()}), 0);

  StructureRecord derivative{};
  char description[24];
  record = {
      .id = 7, .structure2 = &derivative, .derivatization = description, .derivatization_size = 24};
  ASSERT_EQ(run(RADIDA_OP_STRUCTURE_BY_ID), 0);
  EXPECT_THAT(labels_of(structure), ElementsAre("OH"));
  EXPECT_THAT(labels_of(derivative), ElementsAre("OH"));
  EXPECT_STREQ(description, "+ TMS 2");
  EXPECT_EQ(+record.structure2_id, 0x1234U);

  // No key exists for 8. The block still holds the drawing found for 7, and a failed lookup must
  // empty it.
  record.id = 8;
  EXPECT_EQ(run(RADIDA_OP_STRUCTURE_BY_ID), 2);
  EXPECT_FALSE(chem::has_points(structure));
}

}  // namespace
}  // namespace radida::test
