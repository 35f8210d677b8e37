// From SD and KCF text to a drawing.
#include <gmock/gmock.h>

#include "base/text.h"
#include "chem/molfile/sd_reader.h"
#include "chem/molfile/to_structure.h"
#include "chem/structure/record.h"
#include "support/molfiles.h"

namespace radida::chem {
namespace {

using test::drawing_of;
using test::labels_of;
using test::Sketch;
using testing::ElementsAre;
using Labels = std::vector<std::string>;

// The result's error is 0 after a good read, so success and failure can share one table.
int read_status(std::string_view text) {
  TextLines lines(text);
  return static_cast<int>(read_sd_entry(lines).error());
}

// Replaces the first occurrence. The text must contain it, as std::string::replace throws when
// find gives npos.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
  return std::string(text).replace(text.find(from), from.size(), to);
}

const std::string kMethanol =
    "name\n"
    "program\n"
    "comment\n"
    "  2  1  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\n"
    "    1.0000    0.0000    0.0000 O   0  0  0  0  0  0\n"
    "  1  2  1  0\n"
    "M  END\n";

TEST(SdReader, NamesTheBlockAndTheFault) {
  // Ends the text just before the given part, as if the file had been cut off there.
  const auto before = [](std::string_view part) {
    return kMethanol.substr(0, kMethanol.find(part));
  };
  // Adds 80 blanks to the end of one line. This is harmless for the name but a fault of its own
  // for other lines.
  const auto too_long = [](const std::string& line_end) {
    return replaced(kMethanol, line_end + '\n', line_end + std::string(80, ' ') + '\n');
  };
  // The tens of a status name the block and the units the fault. Without the V2000 mark the text
  // may end after its bonds, while with it a missing M  END gives 62. The value 1.0e39 is a valid
  // number but too large for a float, and it fails like nan. Bonds may name atoms 1 and 2 here, so
  // both 3 and 0 are refused. The 1 in the counts line for status 51 announces an extra text block
  // that is not there.
  const std::pair<std::string, int> cases[] = {
      {kMethanol, 0},
      {too_long("name"), 0},
      {replaced(before("M  END"), "999 V2000", "  0"), 0},
      {"", 11},
      {before("program"), 13},
      {too_long("program"), 14},
      {before("comment"), 17},
      {before("  2  1"), 21},
      {too_long("V2000"), 22},
      {replaced(kMethanol, "  2  1", " 2x  1"), 23},
      {replaced(kMethanol, "  2  1", "  2 -1"), 23},
      {before("    1.0000"), 32},
      {too_long("0  0  0  0  0  0"), 33},
      {replaced(kMethanol, "1.0000", "   nan"), 34},
      {replaced(kMethanol, "1.0000", "1.0e39"), 34},
      {replaced(kMethanol, " O ", "   "), 34},
      {before("  1  2  1"), 42},
      {too_long("  1  2  1  0"), 43},
      {replaced(kMethanol, "  1  2  1", "  1  3  1"), 44},
      {replaced(kMethanol, "  1  2  1", "  0  2  1"), 44},
      {replaced(kMethanol, "  2  1  0  0  0  0", "  2  1  0  0  0  1"), 51},
      {before("M  END"), 62},
      {too_long("M  END"), 63},
  };
  for (const auto& [text, status] : cases) EXPECT_EQ(read_status(text), status) << text;
}

TEST(SdReader, LetsPropertiesSupersedeTheAtomBlock) {
  // Swaps the oxygen's atom line first and then puts the properties in front of M  END, so each
  // case differs from methanol in just these two places.
  const auto labels = [](std::string_view oxygen, const std::string& properties) {
    return labels_of(drawing_of(replaced(replaced(kMethanol, "O   0  0  0  0  0  0", oxygen),
                                         "M  END", properties + "M  END")));
  };
  EXPECT_EQ(labels("CL", ""), Labels{"Cl"});
  // In the atom block, charge code 5 means -1 and code 4 a radical.
  EXPECT_EQ(labels("O   0  5", ""), Labels{"O-"});
  EXPECT_EQ(labels("O   0  4", ""), Labels{"O."});
  EXPECT_EQ(labels("S   0  0  0  0  0  4", ""), Labels{"SH3"});
  // A CHG line replaces the charges and radicals of the whole atom block, not just those of the
  // atoms it names: the oxygen loses its radical and is a plain OH.
  EXPECT_EQ(labels("O   0  4", "M  CHG  1   1   1\n"), (Labels{"CH2+", "OH"}));
  // Atom 3 does not exist, so the line has no effect at all: atom 1 stays uncharged and the oxygen
  // keeps its charge from the atom block.
  EXPECT_EQ(labels("O   0  5", "M  CHG  2   1   1   3   1\n"), Labels{"O-"});
  EXPECT_EQ(labels("O", "M  RAD  1   1   1\nM  CHG  1   2  -1\n"), (Labels{"CH:", "O-"}));
  EXPECT_EQ(labels("H   1", ""), Labels{"D"});
  // The mass given for atom 1 also cancels the mass difference in the atom block, so the D of the
  // case above is an H again.
  EXPECT_EQ(labels("H   1", "M  ISO  1   1  13\n"), Labels{"H"});
  EXPECT_EQ(labels("H", "M  ISO  1   2   3\n"), Labels{"T"});
  EXPECT_EQ(labels("O", "A    2\nT\n"), Labels{"T"});
  // An alias brings its own charge, and the CHG line for the same atom does not change it.
  EXPECT_EQ(labels("O", "A    2\nSO--\nM  CHG  1   2   1\n"), Labels{"SO-2"});
  // The line after an alias is its text, even if it reads M  END and the atom does not exist. S
  // SKP  1 passes over the next M  END, so the alias for atom 1 is still read.
  EXPECT_EQ(labels("O", "A    2\nR^\nA    9\nM  END\nS  SKP  1\nM  END\nA    1\nPh\n"),
            (Labels{"Ph", "R."}));
}

TEST(SdReader, TakesNameAndCommentFromDataItems) {
  // The item's name is found in spite of its case, its inner blanks and the number after it. Its
  // lines are joined and runs of blanks become one.
  TextLines lines(
      ">  <OTHER>\nx\n\n> < name > (1)\n  first   line\nsecond\n\n> <COMMENT>\nc\n\n$$$$\nrest");
  const auto items = read_sd_data_items(lines);
  EXPECT_EQ(items->name, "first line");
  EXPECT_EQ(items->comment, "c");
  EXPECT_FALSE(items->interrupted);
  // Reading stops right behind $$$$, where the next entry begins.
  EXPECT_EQ(lines.next(80), "rest");

  // Here the text runs out without a $$$$ line, which is what interrupted reports.
  TextLines unclosed("\nnext name\n");
  EXPECT_TRUE(read_sd_data_items(unclosed)->interrupted);
}

TEST(Drawing, LabelsWhatBondsAloneWouldNotShow) {
  // A plain carbon at the end or bend of a chain needs no label. Labels go to other elements, to a
  // lone atom, to the middle of C-N#C, and to atoms in a nearly straight chain, which would
  // otherwise vanish in the line. The 39 bonds have 38 such inner atoms.
  const std::pair<Sketch, Labels> cases[] = {
      {{"C"}, {"C"}},
      {{"O"}, {"OH2"}},
      {{"C O", "1#2"}, {"C", "O"}},
      {{"O C", "1#2"}, {"O", "C"}},
      {{"C N C", "1-2 2#3"}, {"N", "C"}},
      {{"N C C C", "1-2 1-3 1-4", "M  CHG  1   1   1\n"}, {"NH+"}},
      {{"S C C C", "1-2 1-3 1-4"}, {"SH"}},
      {{"Fe", "", "M  CHG  1   1   3\n"}, {"Fe+3"}},
      {{"C C C", "1-2 2-3"}, {}},
      // On a circle of 40, a chain bends by 9 degrees at each atom; on one of 30, by 12.
      {test::chain(39), Labels(38, "CH2")},
      {test::chain(29), {}},
  };
  for (const auto& [sketch, labels] : cases) EXPECT_EQ(labels_of(sketch.drawing()), labels);
}

TEST(Drawing, HasEveryByteInItsPlace) {
  const StructureRecord drawn = drawing_of(
      "\n\n\n  4  2  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C\n"
      "    1.0000    0.0000    0.0000 O\n"
      "    0.0000    1.0000    0.0000 N\n"
      "    1.0000    1.0000    0.0000 Xe\n"
      "  3  1  1  6\n"
      "  1  2  2  0\n"
      "M  END\n");
  // A bond of length 1 becomes 20 units, and y is turned over, so the atoms at y = 1 are at 0. The
  // bond of atoms 1 and 2 now comes first. The bond 3-1 is drawn from atom 1 instead, and its
  // hash, 6, becomes -6 to show that it starts at the other end. Xe has no bond, so it follows the
  // four end points as point 4.
  const StructureRecord expected = {.point_x = {0, 20, 0, 0, 20},
                                    .point_y = {20, 20, 20, 0, 0},
                                    .end_point_count = 4,
                                    .point_count = 5,
                                    .bond_code = {1, 0},
                                    .bond_stereo = {0, -6},
                                    .label_x = {20, 0, 20},
                                    .label_y = {20, 0, 0},
                                    .label_count = 3,
                                    .flags = 10,
                                    .label_point = {1, 3, 4},
                                    .labels = {"O", "NH2", "Xe"}};
  EXPECT_TRUE(are_identical(drawn, expected));
  // 60 chords of a circle 171 units across are 8.8 units long, and are not scaled up.
  EXPECT_EQ(+test::chain(60).drawing().flags, 4U);
}

TEST(Drawing, RefusesWhatARecordCannotHold) {
  // A chain of 127 bonds has 254 end points and still fits. A lone ion adds one point more, and a
  // chain of 128 bonds adds two.
  Sketch with_ion = test::chain(127);
  with_ion.atoms += " Na";
  for (const Sketch& sketch : {with_ion, test::chain(128), test::chain(300)}) {
    const std::string text = sketch.molfile();
    TextLines lines(text);
    // The record starts with a full drawing, so the last check shows that a refusal empties it.
    StructureRecord structure = test::chain(127).drawing();
    EXPECT_EQ(molfile_to_structure_record(*read_sd_entry(lines), structure),
              ReadError::TooManyPoints);
    EXPECT_FALSE(has_points(structure));
  }
}

TEST(Glycan, BecomesNodesAndEdges) {
  const StructureRecord glycan = drawing_of(test::kGlycan);
  EXPECT_EQ(+glycan.flags, 0x80000000 + (84 << 16) + 9);
  // Looks at raw bytes to pin the place of the first node's name within the block, which node_name
  // alone would not show.
  EXPECT_EQ(text_of(bytes_of_block(glycan).subspan(7632, 4)), std::string_view("Man\0", 4));
  EXPECT_EQ(node_name(glycan, 1), "GlcNAc");
  EXPECT_EQ(test::bond_codes_of(glycan), "21");
  EXPECT_THAT(std::vector(glycan.bond_stereo, glycan.bond_stereo + 2), ElementsAre(0x10, 0x14));
  EXPECT_THAT(std::vector(glycan.label_point, glycan.label_point + 3), ElementsAre(1, 0, 2));
}

TEST(Glycan, NamesTheLineAtFault) {
  // Each case damages one place of a good glycan. Counts are checked as well as read: 0 and
  // 2000000000 edges get the same status. A missing end mark (217) differs from a wrong one (218).
  const std::tuple<const char*, const char*, int> cases[] = {
      {"Glycan", "GLYCAN ", 0},
      {"3   Man", "1   Man", 200},
      {"NODE        3", "NODE  255", 204},
      {"Man", "12", 207},
      {"-10", "inf", 207},
      {"3   Man", "4   Man", 208},
      {"EDGE        2", "EDGE  0", 211},
      {"EDGE        2", "EDGE  2000000000", 211},
      {"2:4", "2:a4", 214},
      {"2:4", "4", 214},
      {"2     3:a1", "3     3:a1", 215},
      {"///\n", "", 217},
      {"///", "//", 218},
  };
  for (const auto& [from, to, status] : cases) {
    EXPECT_EQ(read_status(replaced(test::kGlycan, from, to)), status) << from << " as " << to;
  }
}

TEST(Glycan, IsFoundInTheSkippedLinesOfAnEmptyMolfile) {
  const auto wrapped = [](const char* skip_line, const char* other = "") {
    return Sketch{.properties = skip_line + std::string(test::kGlycan) + other};
  };
  // Both upper bits are set here, which gives 3. A glycan read directly has just the top one,
  // which would give 2.
  EXPECT_EQ(wrapped("S  SKP  9\n").drawing().flags >> 30, 3U);
  // With one skipped line fewer, no glycan is found and the empty molfile has nothing to draw.
  EXPECT_FALSE(has_points(wrapped("S  SKP  8\n").drawing()));
  // A further property line after the skipped glycan is still read as part of the molfile and
  // gives its own fault.
  EXPECT_EQ(read_status(wrapped("S  SKP  9\n", "M  STY  0\n").molfile()), 65);
}

}  // namespace
}  // namespace radida::chem
