// Mass queries.
#include "storage/formula/mass_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace radida {
namespace {

using enum MassQueryMode;

// Checks the parser that turns a short text of letters and values into a mass with a tolerance.
// One table gives queries with their expected numbers, a second gives the result code for each
// kind of unusable query, and the last test looks at what the parser writes back into the caller's
// text. The mode decides how the same letters are read, so each table row names its own.
constexpr double kElectron = 0.00054857990943;
constexpr double kHydrogen = 1.00782503207;
constexpr double kSodium = 22.9897692809;
// Carbon-12 weighs exactly 12 by definition, so just the hydrogens bring decimals.
constexpr double kBenzene = 72 + 6 * kHydrogen;

Result<MassQuery> parsed(std::string text, MassQueryMode mode) {
  // The parser may rewrite a formula in place, so the text is padded with null characters to leave
  // room for a longer one.
  text.resize(512);
  return parse_mass_query(text, mode);
}

TEST(MassQuery, GivesMassAndTolerance) {
  struct Case {
    MassQueryMode mode;
    const char* text;
    double mass;
    double tolerance;
  };
  // Without a or r the tolerance is half a unit of the last written digit, widened by 2 %: "180"
  // gives 0.51. With charge 2, 90.5 becomes 181 plus two electrons and 0.051 doubles to 0.102. The
  // letter a counts thousandths, and r parts per million, so r=5 at 180 is 0.0009. A gain g is
  // subtracted from a measured mass m but added to a formula f, and a loss l goes the other way.
  for (const auto& [mode, text, mass, tolerance] : std::vector<Case>{
           {ExactMass, "m 180.0634", 180.0634, 0.000051},
           {ExactMass, " m180", 180, 0.51},
           {ExactMass, "m 1.80e2", 180, 0.51},
           {ExactMass, "m=180 r=5", 180, 0.0009},
           {ExactMass, "a 2;, m:180", 180, 0.002},
           {ExactMass, "m 90.5 c 2", 181 + 2 * kElectron, 0.102},
           {ExactMass, "m 90.5 c -2 e 0 a 1", 181, 0.002},
           {ExactMass, "m 200 g Na r 10", 200 - kSodium, 0.002},
           {ExactMass, "m 200 g 2H l NaH a 0", 200 + kSodium - kHydrogen, 0},
           {ExactMass, "f 2C3H3", kBenzene, 0},
           {ExactMass, "f C6H6 g Na l H a 5", kBenzene + kSodium - kHydrogen, 0.005},
           {PeakMz, "m 100 p+ a 1", 100 + kElectron, 0.001},
           {PeakMz, "p- m 200.0/2", 100 - kElectron, 0.02549986},
           {PeakMz, "f C2[1 ]/2 r 100", 25.0033548378 / 2, 0.00125016774},
           {PeakRange, "m 100.0", 100, 0.051},
           {PeakRange, "f C2H6O[1]", 47.0453229, 0},
           {PeakRange, "m 0.5 r 20", 0.5, 20},
           {Precursor, "m 200 c 2 a 4", 100 - kElectron, 0.004},
           {Precursor, "f C6H6 p- a 1", kBenzene + kElectron, 0.001},
           {Precursor, "f C6H6 g H2 c 2 r 1000", 36 + 4 * kHydrogen - kElectron, 0.04003130013},
           // The tolerance is at least the width of the isotope peak.
           {Precursor, "f C2H6O i 1 a 0.1", 47.0453229 - kElectron, 0.0005112},
           {Precursor, "f B i -1 a 1", 10.012937 - kElectron, 0.001},
       }) {
    const Result<MassQuery> query = parsed(text, mode);
    ASSERT_TRUE(query) << text << ": " << result_code(query.error());
    EXPECT_NEAR(query->mass, mass, 1e-7) << text;
    EXPECT_NEAR(query->tolerance, tolerance, 1e-7) << text;
    // The value 20 occurs just once in the table, in the PeakRange row with r, where the number is
    // kept in ppm. The other rows with r have it converted to a mass.
    EXPECT_EQ(query->tolerance_in_ppm, tolerance == 20) << text;
  }
}

TEST(MassQuery, NamesItsFault) {
  struct Case {
    MassQueryMode mode;
    int code;
    std::vector<std::string> texts;
  };
  // Adding U makes twenty-one elements, which gives -1 when the query starts from a formula and 11
  // when it starts from a mass.
  const std::string twenty = "HHeLiBeBCNOFNeNaMgAlSiPSClArKCa";
  // A single element repeated, so that the length of the text and not the number of elements is
  // what goes too far.
  const std::string sixty(60, 'C');
  // The order of the letters must not matter, so conflicting pairs appear both ways round, such as
  // "f C m 1" and "m 1 f C". Code 17 covers masses that end up too small: 20 less one sodium is
  // negative. In "f 2147483647C2" the count is already the largest int before it is doubled.
  for (const auto& [mode, code, texts] : std::vector<Case>{
           {ExactMass, -1, {"f C6H6 l Cl", "f " + twenty + " g U"}},
           {ExactMass,
            2,
            {"m 1 m 2", "f C m 1", "m 1 f C", "a 1 r 1", "g H g H", "c 1 c 1", "i1 i1"}},
           {ExactMass, 3, {"a -1", "r x"}},
           {ExactMass, 4, {"f", "f 0C", "f -1C", "f Xx", "f C10001", "f C[1]", "f 2147483647C2"}},
           {PeakMz, 4, {"f C2H6O/2[1]", "f C/0", "f C[1]x"}},
           {ExactMass, 6, {"m", "m 0", "m 12x", "m 100/2"}},
           {ExactMass, 7, {"c 0", "c 2+", "c 4294967297"}},
           {ExactMass, 8, {"m 9 l Xx", "f 2147483647C g C"}},
           {PeakRange, 8, {"g H"}},
           {ExactMass, 9, {"e 2", "e"}},
           {ExactMass, 10, {"f " + sixty}},
           {ExactMass, 11, {"l " + sixty, "m 9 g U l " + twenty}},
           {ExactMass, 12, {"f C c 1", "c 1 f C"}},
           {ExactMass, 13, {"x 5", "M 5"}},
           {ExactMass, 14, {"", " \t", "a 5"}},
           {ExactMass, 15, {"f C6H6 l C7"}},
           {ExactMass, 16, {"f CH4 l CH4", "m 9 g H l H"}},
           {ExactMass, 17, {"m 0.0004 a 0.1", "m 20 g Na"}},
           {ExactMass, 18, {"i -1", "i"}},
           {ExactMass, 21, {"p+"}},
           {PeakMz, 21, {"p0", "p+ p+", "f C p+", "p+ f C"}},
           {PeakMz, 22, {"i 1"}},
           {Precursor, 23, {"m 9 c 1 i 1"}},
           {static_cast<MassQueryMode>(4), 23, {"m 9"}},
           {Precursor, 24, {"f Cl2 i 1", "f 2000000000Sn i 5"}},
           {PeakRange, 25, {"c 1"}},
       }) {
    for (const std::string& text : texts) {
      EXPECT_EQ(result_code(parsed(text, mode).error()), code) << text;
    }
  }
}

TEST(MassQuery, CorrectsLetterCaseInTheCallersTextIfThereIsRoom) {
  char text[40] = "f ch3ch2oh g (oh)12 l HC a 1";
  EXPECT_TRUE(parse_mass_query(text, ExactMass));
  // "ch3ch2oh" shrinks from eight characters to five and the rest of the query moves up. "HC" is
  // left out of Hill order, since its letter case was right.
  EXPECT_STREQ(text, "f C2H6O g H12O12 l HC a 1");

  // The array has no spare byte, and C10H10N10O10 is four characters longer than "(chno)10". The
  // query is still understood; it is just not written back.
  char tight[] = "f (chno)10";
  EXPECT_TRUE(parse_mass_query(tight, ExactMass));
  EXPECT_STREQ(tight, "f (chno)10");
}

}  // namespace
}  // namespace radida
