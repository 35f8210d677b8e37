// Formulas: their normal form, their masses and their isotope patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "storage/formula/isotope_pattern.h"
#include "storage/formula/normalize.h"
#include "storage/spectrum/stored_number.h"

namespace radida {
namespace {

// Covers the formula code from the element table up: single elements, rewriting into normal form,
// mass sums, packed masses and isotope patterns. Most tests run a table of written formulas
// against numbers worked out separately, then try inputs just past a limit to see that these give
// an empty result and not a wrapped number. The twenty symbols below are shared by two tests,
// because twenty terms are the most that a plain formula may have.
constexpr std::string_view kTwentyElements = "HHeLiBeBCNOFNeNaMgAlSiPSClArKCa";

TEST(Elements, HaveTheNominalMassesOfStoredWeights) {
  const auto words = split_tokens(
      "C12 H1 O16 N14 S32 F19 Cl35 Br79 I127 Si28 P31 B11 Ge74 Ac227 Al27 Am243 Sb121 Ar40 As75 "
      "At210 Ba138 Bk247 Be9 Bi209 Cd114 Ca40 Cf251 Ce140 Cs133 Cr52 Co59 Cu63 Cm247 Dy164 "
      "Es252 Er166 Eu153 Fm257 Fr223 Gd158 Ga69 Au197 Hf180 He4 Ho165 In115 Ir193 Fe56 Kr84 "
      "La139 Pb208 Li7 Lu175 Mg24 Mn55 Md258 Hg202 Mo98 Nd142 Ne20 Np237 Ni58 Nb93 No259 Os192 "
      "Pd106 Pt195 Pu244 Po209 K39 Pr141 Pm145 Pa231 Ra226 Rn222 Re187 Rh103 Rb85 Ru102 Sm152 "
      "Sc45 Se80 Ag107 Na23 Sr88 Ta181 Tc98 Te130 Tb159 Tl205 Th232 Tm169 Sn120 Ti48 W184 U238 "
      "V51 Xe132 Y89 Yb174 Zn64 Zr90 D2 T3 Rf265 Lr262 ",
      " ");
  // Equal sizes make an element that is added to the table without a word here show up as a
  // failure.
  ASSERT_EQ(words.size(), all_elements().size());
  for (std::string_view word : words) {
    // take_symbol cuts the symbol off the front of word, so "C12" leaves "12", which is what the
    // mass is compared with below.
    const Element* const element = find_element(take_symbol(word));
    ASSERT_NE(element, nullptr) << word;
    EXPECT_EQ(std::to_string(element->nominal_mass), word) << element->symbol;
    // first is the offset of the lightest isotope from the main one, zero or negative, so its
    // negation is the index of the main isotope. The abundances are scaled to that isotope, hence
    // exactly 1.0.
    const Isotope main = element->isotopes.at(-element->first);
    EXPECT_EQ(main.abundance, 1.0) << element->symbol;
    EXPECT_NEAR(element->nominal_mass + main.defect, element->exact_mass, 1e-12);
  }
  // An unknown symbol has mass 0. The lookup heeds letter case and needs the whole text to match,
  // so "Cla" is not taken for Cl.
  for (const char* symbol : {"Xx", "CL", "c", "Cla", ""}) {
    EXPECT_EQ(element_nominal_mass(symbol), 0);
  }
}

// Hill order puts carbon first, then hydrogen, then the rest by alphabet; without carbon
// everything is alphabetical, as in BBrH. Brackets multiply from the inside out: CH3(C(CH3)2)2Cl
// has 1 + 2 * (1 + 2) = 7 carbons and 3 + 2 * 6 = 15 hydrogens. A part counted zero times
// vanishes, even the unknown Xx. Letter case decides between readings: "Co" is cobalt, while "co"
// becomes carbon and oxygen and sets case_corrected.
TEST(NormalizeFormula, WritesHillOrder) {
  struct Case {
    const char* written;
    const char* normal;
    int mass;
    bool case_corrected = false;
  };
  for (const Case& c : std::vector<Case>{
           {"NaCl", "ClNa", 58},
           {"HBrB", "BBrH", 91},
           {"CH3COOH", "C2H4O2", 60},
           {"CH3(C(CH3)2)2Cl", "C7H15Cl", 134},
           {"Ca(OH)2", "CaH2O2", 74},
           {"BrTDC2H3", "C2H3DTBr", 111},
           {"C6H6 . 2 H2O", "C6H8O", 96},
           {"C1H4(Na)0Xx0", "CH4", 16},
           {"C0", "", 0},
           {"Co", "Co", 59},
           {"co", "CO", 28, true},
           {"c2h5(oh)", "C2H6O", 46, true},
           {"cho", "CHO", 29, true},
           {"hcooh", "CH2O2", 46, true},
           {"c2h5Br", "C2H5Br", 108, true},
       }) {
    const std::optional<NormalizedFormula> formula = normalized_formula(c.written);
    ASSERT_TRUE(formula) << c.written;
    EXPECT_EQ(formula->text, c.normal);
    EXPECT_EQ(formula->nominal_mass, c.mass) << c.written;
    EXPECT_EQ(formula->case_corrected, c.case_corrected) << c.written;
  }
  // By default D and T follow H directly; here they are sorted in among the other elements, after
  // Br.
  EXPECT_EQ(normalized_formula("BrTDC2H3", HeavyHydrogen::Alphabetical)->text, "C2H3BrDT");
}

TEST(NormalizeFormula, LeavesAloneWhatItCannotRead) {
  // Wraps one carbon in n pairs of brackets, to find the depth limit: 14 pass and 15 do not.
  const auto nested = [](int n) { return std::string(n, '(') + "C" + std::string(n, ')'); };
  EXPECT_TRUE(normalized_formula(nested(14)));
  EXPECT_TRUE(normalized_formula(std::string(99, 'C')));
  // Several counts would look harmless after wrapping in 32 bits: 4294967297 becomes 1 and 65536 *
  // 65536 becomes 0. U10000000 has a mass of 2380000000, above the largest int. The twenty
  // elements times 1000 need 31 letters and 80 digits, which would fit the field of 128 but are
  // refused all the same.
  for (const std::string& written : std::vector<std::string>{
           "nacl", "hcl", "Xx2", "2H2O", "Ca(OH2", "CaOH)2", "C6H5+", nested(15),
           std::string(100, 'C'), "C4294967297", "(H65536)65536", "U10000000",
           "(H2)99999999999999999999", "(" + std::string(kTwentyElements) + ")1000"}) {
    char field[128] = {};
    copy_bounded(field, written);
    EXPECT_EQ(normalize_formula(field), -1) << written;
    EXPECT_EQ(field, written);
  }
  // The text and its terminator fill all 8 bytes, and the normal form C10H10N10 needs 10, so the
  // field must stay as it was.
  char tight[8] = "(CHN)10";
  EXPECT_EQ(normalize_formula(tight), -1);
  EXPECT_STREQ(tight, "(CHN)10");
}

TEST(FormulaMasses, AreSumsOverAPlainFormula) {
  // A repeated element is added up, and a count of 0 is read as 1 here, unlike in the normal form.
  // This makes C6H6: 12 atoms and 72 + 6 = 78.
  const FormulaMasses masses = *parse_formula_masses("C5H6C0");
  EXPECT_EQ(masses.atoms, 12);
  EXPECT_EQ(masses.nominal_mass, 78);
  EXPECT_NEAR(masses.exact_mass, 78.04695019242, 1e-12);
  EXPECT_NEAR(masses.uncertainty, 6e-10, 1e-20);
  // The spread is the standard deviation of the mass number. With shares of 0.5069 and 0.4931 for
  // isotopes two units apart, four atoms give the root of 4 * 4 * 0.5069 * 0.4931, which is
  // 1.99981.
  EXPECT_NEAR(parse_formula_masses("Br4")->spread, 1.99980955, 1e-8);

  EXPECT_TRUE(parse_formula_masses(kTwentyElements));
  // The limit counts terms, not different elements: H is already among the twenty, and its
  // repetition still makes a twenty-first term.
  EXPECT_FALSE(parse_formula_masses(std::string(kTwentyElements) + "H"));
  for (const char* text : {"", "c", "C(H)", "Xx", "C2H-1", "C4294967297", "H2147483647H"}) {
    EXPECT_FALSE(parse_formula_masses(text)) << text;
  }
}

TEST(FormulaMasses, PackOnlyWhatAKeyCanHold) {
  EXPECT_NEAR(packed_f32_to_dbl(*formula_mass_packed("(ch2o)6")), 180.0633881, 1e-6);
  // C2000000 weighs 24000000, beyond the 16777216 (2 to the 24th) that is refused as a written
  // mass below.
  for (const char* text : {"", "C0", "Xx", "C2000000"}) EXPECT_FALSE(formula_mass_packed(text));

  EXPECT_EQ(parse_mass_packed("180.0634 Da"), 0x7B4103AFU + 1);
  // The number itself needs a decimal point: "180" has none, and in "180 ca." it comes only after
  // the number.
  for (const char* text : {"0.5", "180", "180 ca.", "16777216.0"}) {
    EXPECT_FALSE(parse_mass_packed(text)) << text;
  }
}

// The expected values come from listing all isotopologues.
TEST(IsotopePattern, AgreesWithAnEnumeration) {
  struct Case {
    const char* formula;
    std::size_t peak_count;
    std::size_t index;
    IsotopePeak peak;
  };
  // Positions without an isotopologue are left out, so index and position drift apart. In Cl2Sn
  // position 1 is empty, which puts the tallest peak, at position 8, at index 7.
  for (const auto& [formula, peak_count, index, peak] : std::vector<Case>{
           {"Cl2", 3, 1, {71.9347553, 0.6399155, 2}},
           {"Cl2", 3, 2, {73.9318052, 0.1023730, 4}},
           {"CHBr3", 9, 0, {249.7628363, 0.3426619, 0}},
           {"CHBr3", 9, 5, {254.7621289, 0.0106332, 5}},
           {"Cl2Sn", 14, 0, {181.8425234, 0.0195694, 0}},
           {"Cl2Sn", 14, 7, {189.8386018, 1.0, 8}},
           {"Cl2Sn", 14, 11, {193.8393289, 0.2438731, 12}},
           {"C2H6Se2", 19, 8, {185.8823315, 0.5273233, 8}},
           {"C2H6Se2", 19, 18, {195.8873976, 0.0000035, 18}},
       }) {
    const std::vector<IsotopePeak> peaks = calc_isotope_pattern(formula)->peaks;
    ASSERT_EQ(peaks.size(), peak_count) << formula;
    EXPECT_NEAR(peaks[index].mass, peak.mass, 1e-7) << formula;
    EXPECT_NEAR(peaks[index].abundance, peak.abundance, 1e-7) << formula;
    EXPECT_EQ(peaks[index].position, peak.position) << formula;
  }
}

TEST(IsotopePattern, LargeMoleculesStayInRangeAndInTheWindow) {
  // The binomial distribution of carbon-13 has its mode at 107 atoms.
  const std::vector<IsotopePeak> carbon = calc_isotope_pattern("C10000")->peaks;
  // Scaling divides by the tallest peak, so that peak is exactly 1.0 and can be found by equality.
  const auto top = std::ranges::find(carbon, 1.0, &IsotopePeak::abundance);
  ASSERT_NE(top, carbon.end());
  EXPECT_NEAR(top->mass, 120000 + 107 * 1.0033548378, 1e-6);
  // Stepping 17 back and 23 forward relies on the window reaching that far on both sides of the
  // top.
  EXPECT_NEAR(top[-17].abundance, 0.2573369, 1e-6);
  EXPECT_NEAR(top[23].abundance, 0.0876382, 1e-6);

  // Whatever the element, the unscaled abundances would overflow or the window would have to move.
  for (const Element& element : all_elements()) {
    const auto pattern = calc_isotope_pattern(std::string(element.symbol) + "1100");
    ASSERT_FALSE(pattern->peaks.empty()) << element.symbol;
    EXPECT_NEAR(pattern->peaks.back().mass / 1100, element.exact_mass, 3.0) << element.symbol;
  }
}

TEST(IsotopePattern, ReportsAnUnreadableFormulaOnStandardOutput) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(calc_isotope_pattern(""));
  EXPECT_FALSE(calc_isotope_pattern("C10000C"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "End program\nCannot parse formula\n\n");
}

TEST(IsotopePattern, GivesOnePeakWithItsDeviation) {
  // Offsets count from the isotopologue of main isotopes, here two Cl-35 with Sn-120.
  const Composition tin = *parse_formula_elements("Cl2Sn");
  EXPECT_NEAR(isotope_peak_mass(tin, -2)->mass, 187.8385200, 1e-7);
  EXPECT_NEAR(isotope_peak_mass(tin, -2)->deviation, 0.0012703, 1e-7);
  // Sn-112 with two Cl-35 is the sole composition at -8, so hardly any deviation is left. At -2
  // three mixtures of tin and chlorine isotopes share the mass number and spread it to 0.0012703.
  EXPECT_NEAR(isotope_peak_mass(tin, -8)->deviation, 2.7e-6, 1e-8);
  // The pattern runs from -8 to 8 with a gap at -7. The two extreme integers would overflow in
  // careless index arithmetic.
  for (const int offset : {INT32_MIN, -9, -7, 9, INT32_MAX}) {
    EXPECT_FALSE(isotope_peak_mass(tin, offset)) << offset;
  }
}

}  // namespace
}  // namespace radida
