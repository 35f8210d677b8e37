// The masses of real formulas against those that their records state.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "main.h"
#include "storage/formula/composition.h"
#include "storage/formula/normalize.h"

namespace radida {
namespace {

struct Agreement {
  int other_weights = 0;
  int exact_masses = 0;
  int other_exact_masses = 0;
};

Agreement compare_masses(const std::string& path) {
  Agreement agreement;
  std::optional<NormalizedFormula> formula;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    std::string_view value = line;
    if (consume(value, "Name:")) {
      formula.reset();
    } else if (consume(value, "Formula: ")) {
      formula = normalized_formula(value);
      EXPECT_TRUE(formula) << line;
    } else if (formula && consume(value, "MW:")) {
      if (leading_int(value) != formula->nominal_mass) ++agreement.other_weights;
    } else if (formula && consume(value, "ExactMass:")) {
      ++agreement.exact_masses;
      const double error = parse_formula_masses(formula->text)->exact_mass - leading_double(value);
      if (std::abs(error) > 0.001) ++agreement.other_exact_masses;
    }
  }
  return agreement;
}

// The exceptions are errors in the records: a weight of 264 beside an exact mass of 265.028, two
// masses that do not belong to the formula, one average mass, and five that are off by less than
// 0.002.
TEST(FormulaCorpus, MassesAgreeWithTheRecords) {
  const Agreement ei = compare_masses(test::corpus().file("ei-library.msp"));
  EXPECT_EQ(ei.exact_masses, 11368);
  EXPECT_EQ(ei.other_weights, 1);
  EXPECT_EQ(ei.other_exact_masses, 0);

  const Agreement msms = compare_masses(test::corpus().file("msms-library.msp"));
  EXPECT_EQ(msms.exact_masses, 20000);
  EXPECT_EQ(msms.other_weights, 0);
  EXPECT_EQ(msms.other_exact_masses, 8);
}

}  // namespace
}  // namespace radida
