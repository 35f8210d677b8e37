// The Cl/Br analysis of real spectra against their compounds' formulas.
#include <gtest/gtest.h>

#include <iostream>

#include "base/text.h"
#include "chem/halogens/analysis.h"
#include "formats/spectrum_file.h"
#include "main.h"
#include "storage/formula/composition.h"

namespace radida {
namespace {

struct Tally {
  int right = 0;
  int all = 0;

  double share() const { return static_cast<double>(right) / all; }
};

// An outcome without messages claims to be right in 99 % of cases when it finds no halogen, and in
// about 85 % when it does.
TEST(HalogenCorpus, OutcomesWithoutMessagesMostlyAgreeWithTheFormula) {
  auto file = formats::SpectrumFile::open(test::corpus().file("ei-library.msp"));
  ASSERT_TRUE(file);
  Tally none;
  Tally some;
  OwnedSpectrum spectrum;
  while (file->read_next({}, *spectrum) != formats::Entry::None) {
    const auto formula = parse_formula_elements(field_text(spectrum->formula));
    const chem::ClBrAnalysis analysis = chem::run_clbr_analysis(*spectrum);
    if (!formula || !analysis.messages.empty()) continue;
    const chem::Halogens truth = {formula->count_of(*find_element("Cl")),
                                  formula->count_of(*find_element("Br"))};
    Tally& tally = analysis.halogens.count() == 0 ? none : some;
    ++tally.all;
    if (analysis.halogens == truth) ++tally.right;
  }
  std::cout << "no halogen: " << none.right << " of " << none.all << " right\n"
            << "counted halogens: " << some.right << " of " << some.all << " right\n";
  EXPECT_GT(none.all, 4500);
  EXPECT_GT(none.share(), 0.99);
  EXPECT_GT(some.all, 400);
  EXPECT_GT(some.share(), 0.8);
}

}  // namespace
}  // namespace radida
