// From a drawing to SD text.
#include "chem/molfile/molfile_writer.h"

#include <gmock/gmock.h>

#include <set>

#include "base/text.h"
#include "chem/structure/record.h"
#include "support/molfiles.h"

namespace radida::chem {
namespace {

using test::Sketch;
using testing::EndsWith;
using testing::HasSubstr;

// Folds a refusal into the text "none", so a test compares one string whether or not the writer
// gave a molfile.
std::string molfile_of(const StructureRecord& structure) {
  return write_structure_molfile(structure, "name", "comment", 20.0).value_or("none");
}

TEST(MolfileWriter, WritesLabelsAsFieldsAliasesAndProperties) {
  // Eight end points, taken in pairs, make four bonds, and the ninth point stands alone. Points 0,
  // 2, 4 and 6 share the place (20, 30) and become one atom, so nine points give six atoms.
  const StructureRecord structure = {.point_x = {20, 0, 20, 40, 20, 20, 20, 20, 60},
                                     .point_y = {30, 30, 30, 30, 30, 10, 30, 50, 30},
                                     .end_point_count = 8,
                                     .point_count = 9,
                                     .bond_stereo = {0, -1, 6},
                                     .label_count = 6,
                                     .label_point = {0, 1, 3, 5, 7, 8},
                                     .labels = {"N+", "OH", "CH2.", "D", "COOH-", "Cl-"}};
  // The y axis is turned over, so 30 becomes -30. The stereo mark -1 is written as 1 with the
  // bond's ends swapped, "3 1". COOH- is no single element: it goes out as a carbon with an alias,
  // and its charge stays out of the CHG line. The 6 before V2000 counts the lines from "A  5"
  // through "M  END".
  EXPECT_EQ(molfile_of(structure),
            "name\n"
            "  -RADIDA-12099911132D 1   1.0         0.0          \n"
            "comment\n"
            "  6  4  0  0  0  0  0  0  0  0  6 V2000\n"
            "   20.0000  -30.0000    0.0000 N   0  3  0     0  4  0  0  0  0\n"
            "    0.0000  -30.0000    0.0000 O   0  0  0     0  2  0  0  0  0\n"
            "   40.0000  -30.0000    0.0000 C   0  4  0     0  3  0  0  0  0\n"
            "   20.0000  -10.0000    0.0000 H   1  0  0     0  1  0  0  0  0\n"
            "   20.0000  -50.0000    0.0000 C   0  0  0     0  2  0  0  0  0\n"
            "   60.0000  -30.0000    0.0000 Cl  0  5  0     0 15  0  0  0  0\n"
            "  1  2  1  0  0  0  0\n"
            "  3  1  1  1  0  0  0\n"
            "  1  4  1  6  0  0  0\n"
            "  1  5  1  0  0  0  0\n"
            "A  5\n"
            "COO-\n"
            "M  CHG  2   1   1   6  -1\n"
            "M  RAD  1   3   2\n"
            "M  ISO  1   4   2\n"
            "M  END\n"
            "$$$$\n");
  EXPECT_THAT(molfile_of({}),
              EndsWith("\n  0  0  0  0  0  0  0  0  0  0  1 V2000\nM  END\n$$$$\n"));
}

TEST(MolfileWriter, PutsEightValuesOnALine) {
  StructureRecord ions{.point_count = 9, .label_count = 9};
  for (std::uint8_t i = 0; i < 9; ++i) {
    // The differing x keeps the ions apart, since points at one place become one atom. The ninth
    // charge then needs a CHG line of its own.
    ions.point_x[i] = ions.label_point[i] = i;
    copy_bounded(ions.labels[i], "Na+");
  }
  EXPECT_THAT(molfile_of(ions), HasSubstr("   8   1\nM  CHG  1   9   1\nM  END"));
}

TEST(MolfileWriter, WritesOnlyKekuleForms) {
  const Sketch benzene{"C C C C C C", "1:2 2:3 3:4 4:5 5:6 6:1"};
  // The atoms are written in the order 1 2 6 3 4 5, and the first bond is the first to be double.
  EXPECT_EQ(test::bond_codes_of(test::drawing_of(molfile_of(benzene.drawing()))), "100110");
  // Five aromatic atoms cannot be paired off into double bonds, so nothing is written.
  EXPECT_EQ(molfile_of(Sketch{"C C C C C", "1:2 2:3 3:4 4:5 5:1"}.drawing()), "none");
}

TEST(MolfileWriter, StraightensADoubleBondThatIsNearlyInLine) {
  // The offset is the rise of the double bond over a run of 100: a rise of 5 is levelled, one of 6
  // is not.
  const auto butene = [](int offset) {
    return molfile_of({.point_x = {0, 100, 100, 200, 200, 300},
                       .point_y = {100, 100 + offset, 100 + offset, 100, 100, 100},
                       .end_point_count = 6,
                       .point_count = 6,
                       .bond_code = {0, 1, 0}});
  };
  // Counts the distinct y fields, columns 10 to 19 of the atom lines; one height means that the
  // chain is straight.
  const auto heights = [](const std::string& molfile) {
    std::set<std::string_view> found;
    for (const std::string_view line : split_tokens(molfile, "\n")) {
      if (contains(line, " C ")) found.insert(line.substr(10, 10));
    }
    return found.size();
  };
  EXPECT_EQ(heights(butene(5)), 1U);
  EXPECT_GT(heights(butene(6)), 1U);
}

TEST(MolfileWriter, WrapsAGlycanSoThatItReadsBack) {
  StructureRecord glycan = test::drawing_of(test::kGlycan);
  const std::string text = write_structure_sd_entry(glycan, "G1", "").value();
  // The nine skipped lines are ENTRY, NODE with its three nodes, EDGE with its two edges, and the
  // closing slashes.
  EXPECT_THAT(
      text, HasSubstr("999 V2000\nS  SKP  9\nENTRY \tG1 \tGlycan\nNODE  \t3\n      \t1 \tAsn \t"));
  EXPECT_THAT(text, EndsWith("EDGE  \t2\n       \t1 \t2:b1 \t1\n       \t2 \t3:a1 \t2:4\n"
                             "///\nM  END\n$$$$\n"));
  // Reading the text back sets this flag, so the original needs it too before the two can be
  // equal.
  glycan.flags |= 0x40000000;
  EXPECT_TRUE(are_identical(test::drawing_of(text), glycan));

  // The first bond end now meets no node, and its edge names node 0 where it had node 2.
  glycan.point_x[0] = -7;
  EXPECT_THAT(molfile_of(glycan), HasSubstr("\n?      \t1 \t0:b1 \t1\n"));
  glycan.label_count = 4;  // with 84 slots each, their names would lie beyond the record
  EXPECT_EQ(molfile_of(glycan), "none");
}

}  // namespace
}  // namespace radida::chem
