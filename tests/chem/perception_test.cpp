// Formulas, aromatic rings and N-oxides, through the perception code.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <radida/radida.h>

#include <algorithm>
#include <map>

#include "base/text.h"
#include "chem/perception/aromaticity.h"
#include "chem/perception/kekule.h"
#include "chem/structure/record.h"
#include "support/molfiles.h"

namespace radida::chem {
namespace {

using test::bond_codes_of;
using test::labels_of;
using test::Sketch;
using Labels = std::vector<std::string>;

// Holds what one call left behind, copied out of the request, so that a test can look at it after
// the buffers are gone.
struct Perceived {
  int result;
  std::string formula;
  StructureRecord structure;

  // In these codes '0' is a single bond, '1' a double and '3' an aromatic one.
  auto bonds(char code) const { return std::ranges::count(bond_codes_of(structure), code); }
};

// The structure is taken by value because the call changes it in place; the caller's record stays
// as it was and can be compared with the result.
Perceived perceive(StructureRecord structure, std::uint32_t options = 0, std::uint32_t room = 64) {
  // Prefilled with x, so that an empty formula in the result shows that the call itself ended the
  // text.
  std::string formula(room, 'x');
  radida_request request{.out_text = formula.data(),
                         .out_size = room,
                         .structure = &structure,
                         .option_word = options};
  // A braced list is evaluated from left to right, so the call has run before the formula and the
  // structure are copied. With round brackets that order would not be certain.
  return {newsearch(&request, RADIDA_PERCEIVE_STRUCTURE), std::string(field_text(formula)),
          structure};
}

// Borrows the atoms of a chain with one bond fewer than atoms, and replaces its bonds by the given
// ones, so chain(5) supplies the six carbons of benzene.
Sketch carbons(int count, std::string bonds) {
  return {test::chain(count - 1).atoms, std::move(bonds)};
}

const Sketch kBenzene = carbons(6, "1=2 2-3 3=4 4-5 5=6 6-1");

/// Lone atoms or groups.
StructureRecord single_points(const Labels& labels) {
  StructureRecord structure{};
  for (const std::string& label : labels) {
    // The label count serves as the x coordinate too, which gives each label a place of its own.
    // Without bonds, point and label numbers run in step, so one index does for both.
    const std::size_t point = add_point(structure, {structure.label_count++, 0});
    place_label(structure, point, point);
    copy_bounded(structure.labels[point], label);
  }
  return structure;
}

// The carbon is drawn without a label, so label 0 belongs to the oxygen and is the one replaced.
StructureRecord methyl_with(std::string_view label) {
  StructureRecord structure = Sketch{"C O", "1-2"}.drawing();
  copy_bounded(structure.labels[0], label);
  return structure;
}

/// Rows of fused six-membered rings, laid out as a brick wall, with all bonds aromatic.
StructureRecord sheet(int rows, int columns) {
  StructureRecord structure{};
  const auto add_bond = [&](Point from, Point to) {
    // The code must be stored before the end points are counted below, as the present bond count
    // is the index of the new bond. Each bond brings two points of its own, and neighbours meet by
    // having equal coordinates.
    structure.bond_code[bond_count(structure)] = 3;
    add_point(structure, from);
    add_point(structure, to);
    structure.end_point_count += 2;
  };
  // A ring is two steps wide and one high, and each row of rings lies one step further right. For
  // sheet(1, 3), both lines run from x = 0 to 6, which gives 14 atoms; 12 bonds along the lines
  // and 4 between them, at x = 0, 2, 4 and 6, make 16.
  for (int y = 0; y <= rows; ++y) {
    const int last = std::min(y, rows - 1) + 2 * columns;
    for (int x = std::max(y - 1, 0); x <= last; ++x) {
      if (x < last) add_bond({x, y}, {x + 1, y});
      if (y < rows && x >= y && (x - y) % 2 == 0) add_bond({x, y}, {x, y + 1});
    }
  }
  return structure;
}

TEST(Formula, CountsDrawnAndImpliedHydrogens) {
  StructureRecord label_beside_bond = Sketch{"C C", "1-2"}.drawing();
  // The label gets a third point at the place of the second bond end instead of that end's own
  // number. It must still count as the same atom: CH3 and NH2 give CH5N.
  place_label(label_beside_bond, label_beside_bond.label_count++,
              add_point(label_beside_bond, point_at(label_beside_bond, 1)));
  copy_bounded(label_beside_bond.labels[0], "NH2");

  // Carbon and hydrogen come first when there is carbon, otherwise the order is alphabetical, as
  // in ClH2N. A bare O label gains no hydrogen, hence CH3O, while HO brings its own. Labels that
  // cannot be read as an element with hydrogens count as "?", so Xy and "A(b" give "?2". Charge
  // digits do not count as atoms: SO4-2 adds four oxygens.
  const std::pair<StructureRecord, const char*> cases[] = {
      {kBenzene.drawing(), "C6H6"},
      {carbons(6, "1:2 2:3 3:4 4:5 5:6 6:1").drawing(), "C6H6"},
      {Sketch{"C Cl Cl Br D", "1-2 1-3 1-4 1-5"}.drawing(), "CBrCl2D"},
      {Sketch{"C O", "1#2"}.drawing(), "CO"},
      {Sketch{"N Cl", "1-2"}.drawing(), "ClH2N"},
      {Sketch{"C C", "1?2"}.drawing(), "C2H6"},
      {methyl_with("HO"), "CH4O"},
      {methyl_with("O"), "CH3O"},
      {methyl_with("H3N+"), "CH6N"},
      {methyl_with("Hg"), "CH3Hg"},
      {methyl_with("H"), "CH4"},
      {methyl_with("CH2."), "C2H5"},
      {methyl_with("COOH"), "CH3?"},
      {methyl_with("?"), "CH2"},
      {label_beside_bond, "CH5N"},
      {single_points({"Na+", "Cl-"}), "ClNa"},
      {single_points({"H2O", "CH4", "SO4-2", "H2"}), "CH8O5S"},
      {single_points({"K", "Xy", "A(b"}), "K?2"},
      {{}, ""},
  };
  for (const auto& [structure, formula] : cases) {
    const Perceived perceived = perceive(structure, RADIDA_ONLY_FORMULA);
    EXPECT_EQ(perceived.result, 0) << formula;
    EXPECT_EQ(perceived.formula, formula);
  }
}

TEST(Formula, IsLeftOutWhenItDoesNotFit) {
  // C6H6 takes four characters and an end mark, so five is the least room that does.
  EXPECT_EQ(perceive(kBenzene.drawing(), RADIDA_ONLY_FORMULA, 5).formula, "C6H6");
  EXPECT_EQ(perceive(kBenzene.drawing(), RADIDA_ONLY_FORMULA, 4).result, -1);
  EXPECT_EQ(perceive(kBenzene.drawing(), RADIDA_ONLY_FORMULA, 3).result, -2);
  // Without the formula-only option, lack of room is no failure: the structure is still perceived
  // and the formula is left empty.
  const Perceived whole = perceive(kBenzene.drawing(), 0, 4);
  EXPECT_EQ(whole.result, 0);
  EXPECT_EQ(whole.formula, "");
}

TEST(Aromaticity, BelongsToSixMemberedRingsThatAlternate) {
  const std::string ring = "1=2 2-3 3=4 4-5 5=6 6-1";
  // Each case gives the aromatic bonds, the double bonds left over and the rings expected.
  // Biphenylene has 14 bonds, but the two that join its benzene rings stay single, which leaves
  // 12. In benzoquinone two double bonds point out of the ring, so it does not alternate. The open
  // chain enters with aromatic bonds and comes back with two double ones.
  const struct {
    const char* name;
    Sketch sketch;
    int aromatic_bonds;
    int double_bonds;
    std::uint32_t rings;
  } cases[] = {
      {"benzene", kBenzene, 6, 0, 1},
      {"pyridine", {"N C C C C C", ring}, 6, 0, 1},
      {"pyrylium", {"O C C C C C", ring, "M  CHG  1   1   1\n"}, 6, 0, 1},
      {"thiopyrylium, drawn neutral", {"S C C C C C", "1:2 2:3 3:4 4:5 5:6 6:1"}, 6, 0, 1},
      {"borazine", {"B N B N B N", ring}, 6, 0, 1},
      {"furan", {"O C C C C", "1-2 2=3 3-4 4=5 5-1"}, 0, 2, 0},
      {"benzoquinone", {"C C C C C C O O", "1-2 2=3 3-4 4-5 5=6 6-1 1=7 4=8"}, 0, 4, 0},
      {"cyclooctatetraene", carbons(8, "1=2 2-3 3=4 4-5 5=6 6-7 7=8 8-1"), 0, 4, 0},
      {"azulene", carbons(10, "1=2 2-3 3=4 4-5 5=6 6-7 7=8 8-9 9=10 10-1 1-5"), 0, 5, 0},
      {"naphthalene", carbons(10, "1=2 2-3 3=4 4-5 5=6 6-7 7=8 8-9 9=10 10-1 2-7"), 11, 0, 2},
      {"naphthalene, aromatic", carbons(10, "1:2 2:3 3:4 4:5 5:6 6:7 7:8 8:9 9:10 10:1 1:6"), 11, 0,
       2},
      {"biphenyl", carbons(12, ring + " 7=8 8-9 9=10 10-11 11=12 12-7 1-7"), 12, 0, 2},
      {"biphenylene", carbons(12, ring + " 7=8 8-9 9=10 10-11 11=12 12-7 1-7 2-8"), 12, 0, 2},
      // Its double bonds lead out of the benzene ring, so the azulene needs a new Kekule form.
      {"benzazulene",
       carbons(14, "1=2 2-3 3=4 4-5 5=6 6-7 7=8 8-9 9=10 10-11 11=12 12-13 13=14 14-1 2-7 1-9"), 6,
       4, 1},
      {"open chain", carbons(4, "1:3 3:4 4:2"), 0, 2, 0},
  };
  for (const auto& c : cases) {
    const Perceived perceived = perceive(c.sketch.drawing());
    EXPECT_EQ(perceived.result, 0) << c.name;
    EXPECT_EQ(perceived.bonds('3'), c.aromatic_bonds) << c.name;
    EXPECT_EQ(perceived.bonds('1'), c.double_bonds) << c.name;
    EXPECT_EQ(+perceived.structure.ring_count, c.rings) << c.name;
  }
}

TEST(Aromaticity, MarksRingCentresAndCanBeUndone) {
  const Perceived anthracene = perceive(sheet(1, 3));
  EXPECT_EQ(anthracene.formula, "C14H10");
  EXPECT_EQ(anthracene.bonds('3'), 16);
  // Keyed by x, so the order in which the rings were found does not matter. The first ring covers
  // x from 0 to 2 and y from 0 to 1; its centre (1, 0.5) is stored in whole numbers as (1, 1).
  std::map<int, int> centres;
  for (int i = 0; i < 3; ++i)
    centres[+anthracene.structure.ring_x[i]] = anthracene.structure.ring_y[i];
  EXPECT_EQ(centres, (std::map<int, int>{{1, 1}, {3, 1}, {5, 1}}));

  // The input already carries aromatic codes and ring centres, and both must go. Fourteen atoms
  // pair into 7 double bonds, which leaves 9 of the 16 single.
  const Perceived kekule = perceive(anthracene.structure, RADIDA_KEEP_KEKULE_FORM);
  EXPECT_EQ(kekule.bonds('1'), 7);
  EXPECT_EQ(kekule.bonds('0'), 9);
  EXPECT_EQ(kekule.structure.ring_count + kekule.structure.ring_x[0], 0U);
  // A second run must change nothing, so a Kekule form that is already there is kept.
  EXPECT_TRUE(are_identical(perceive(kekule.structure, RADIDA_KEEP_KEKULE_FORM).structure,
                            kekule.structure));
}

TEST(Perception, NormalizesNOxidesAndStripsMarksOnRequest) {
  const StructureRecord nitromethane =
      Sketch{"C N O O", "1-2 2=3 2-4", "M  CHG  2   2   1   4  -1\n"}.drawing();
  // Without the option the charged drawing is left as it is. With it, both N-O bonds become double
  // and the charges vanish from the labels.
  EXPECT_TRUE(are_identical(perceive(nitromethane).structure, nitromethane));
  const Perceived normalized = perceive(nitromethane, RADIDA_NORMALIZE_N_OXIDES);
  EXPECT_EQ(bond_codes_of(normalized.structure), "011");
  EXPECT_EQ(labels_of(normalized.structure), (Labels{"N", "O", "O"}));

  const StructureRecord marked = single_points({"H+", "+", "NH3+", "C..", "Fe+3", "^Cl"});
  // Both option words must strip alike. A label that is nothing but a mark stays in the record as
  // an empty label, so the label numbers do not shift.
  for (const int options : {+RADIDA_ONLY_STRIP_MARKS, RADIDA_STRIP_MARKS | RADIDA_ONLY_FORMULA}) {
    EXPECT_EQ(labels_of(perceive(marked, options).structure),
              (Labels{"H", "", "NH3", "C", "Fe", "Cl"}));
  }
}

TEST(Perception, RefusesWhatItCannotWorkOnAndLeavesItAlone) {
  EXPECT_EQ(perceive(kBenzene.drawing(), 32).result, -102);
  // 9 sets two option bits together, 8 and 1, and the combination is refused.
  EXPECT_EQ(perceive(kBenzene.drawing(), 9).result, -102);
  EXPECT_EQ(perceive(test::drawing_of(test::kGlycan)).result, -102);

  // Joins the first atom to the 21 others, which is more neighbours than perception accepts.
  Sketch crowded = carbons(22, "");
  for (int atom = 2; atom <= 22; ++atom) crowded.bonds += fmt::format(" 1-{}", atom);
  // The rest are an odd aromatic ring with no Kekule form, and records whose counts contradict
  // each other or their limits: more bond ends than points, a negative label count, a label on
  // point 1 where point 0 is the last.
  const StructureRecord unusable[] = {
      carbons(5, "1:2 2:3 3:4 4:5 5:1").drawing(),
      crowded.drawing(),
      {.point_count = 255},
      {.end_point_count = 4, .point_count = 2},
      {.point_count = 1, .label_count = -1},
      {.point_count = 1, .label_count = 1, .label_point = {1}},
  };
  for (const StructureRecord& structure : unusable) {
    for (const int options : {0, +RADIDA_KEEP_KEKULE_FORM}) {
      const Perceived perceived = perceive(structure, options);
      EXPECT_EQ(perceived.result, -1);
      EXPECT_TRUE(are_identical(perceived.structure, structure));
    }
  }
}

TEST(Perception, CopesWithLargeSheetsOrGivesUp) {
  const Perceived graphene = perceive(sheet(5, 6));
  // The lines of the sheet hold 13, 14, 14, 14, 14 and 13 atoms, 82 in all, and five rows of six
  // make 30 rings.
  EXPECT_EQ(graphene.formula, "C82H24");
  EXPECT_EQ(+graphene.structure.ring_count, 30U);

  // The paths along a ribbon double with each ring.
  AtomTable ribbon = structure_to_atoms(sheet(1, 25)).value();
  // The search for aromatic rings starts from alternating bonds, so the aromatic codes of the
  // sheet have to be resolved first.
  ASSERT_TRUE(kekulize_aromatic_bonds(ribbon));
  EXPECT_EQ(assign_aromatic_bonds(ribbon, StepBudget(10'000)), std::nullopt);
  // Running out of steps must not leave some rings marked and others not: the table keeps its
  // Kekule form.
  EXPECT_EQ(std::ranges::count(ribbon.bonds, BondOrder::Aromatic, &Bond::order), 0);
}

TEST(Perception, GivesUpSoonerAmongCrowdedAtoms) {
  Sketch all_to_all = carbons(8, "");
  for (int a = 1; a <= 8; ++a) {
    for (int b = a + 1; b <= 8; ++b) {
      // Joins each atom to the seven others. The double bonds are 1=2, 3=4, 5=6 and 7=8, one for
      // each atom.
      all_to_all.bonds += fmt::format(" {}{}{}", a, a % 2 == 1 && b == a + 1 ? '=' : '-', b);
    }
  }
  // The search visits fewer atoms than that, but has six more bonds to try at each.
  AtomTable table = structure_to_atoms(all_to_all.drawing()).value();
  // The budget has to be charged for bonds tried as well as for atoms visited, or 200 steps would
  // be enough here.
  EXPECT_EQ(assign_aromatic_bonds(table, StepBudget(200)), std::nullopt);
  EXPECT_NE(assign_aromatic_bonds(table, StepBudget(5000)), std::nullopt);
}

}  // namespace
}  // namespace radida::chem
