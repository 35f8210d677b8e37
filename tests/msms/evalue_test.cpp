// The match probability of peptide comparisons, and the factor that it puts on their scores,
// against those worked out anew.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <random>
#include <string_view>

#include "support/peptide_partners.h"
#include "support/temp_folder.h"

namespace radida::test {
namespace {

constexpr double kProton = 1.007276;
constexpr double kWater = 18.010565;

double residue_mass(char residue) {
  switch (residue) {
    case 'G':
      return 57.02146;
    case 'A':
      return 71.03711;
    case 'S':
      return 87.03203;
    case 'P':
      return 97.05276;
    case 'V':
      return 99.06841;
    case 'T':
      return 101.04768;
    case 'L':
      return 113.08406;
    case 'N':
      return 114.04293;
    case 'D':
      return 115.02694;
    case 'K':
      return 128.09496;
    case 'E':
      return 129.04259;
    case 'F':
      return 147.06841;
    case 'R':
      return 156.10111;
    case 'Y':
      return 163.06333;
    default:
      return 0;
  }
}

/// The singly charged b and y ions short of the whole peptide, at heights drawn at random.
std::vector<LabelledPeak> ions_of(std::minstd_rand& draw, std::string_view sequence) {
  std::vector<LabelledPeak> ions;
  double b = kProton;
  double y = kWater + kProton;
  const std::size_t length = sequence.size();
  for (std::size_t i = 1; i < length; ++i) {
    b += residue_mass(sequence[i - 1]);
    y += residue_mass(sequence[length - i]);
    for (const auto& [mz, letter] : {std::pair{b, 'b'}, std::pair{y, 'y'}}) {
      ions.push_back({std::round(mz * 1e4) / 1e4, 10.0 + static_cast<double>(draw() % 990),
                      fmt::format("{}{}/0.0", letter, i)});
    }
  }
  std::ranges::sort(ions, {}, &LabelledPeak::mz);
  return ions;
}

PeptideCase drawn_case(std::minstd_rand& draw, std::string_view sequence, int charge) {
  double mass = kWater;
  for (const char residue : sequence) mass += residue_mass(residue);
  return drawn_query(draw, fmt::format("{}/{}", sequence, charge), mass,
                     (mass + charge * kProton) / charge, ions_of(draw, sequence));
}

TEST(PeptideEvalue, AgreesWithThatWorkedOutAnew) {
  constexpr std::string_view kSequences[] = {"PEPTIDEK",           "GASPVTLNDK",
                                             "YFREDLKTANSVGR",     "LLNDAVSKGEYTFPR",
                                             "DEFGYKTLSPAVNNLRGK", "AVGLTSDFYRPEKNLDASGTKR"};
  std::minstd_rand draw(142);
  std::vector<PeptideCase> cases;
  for (int i = 0; i < 240; ++i) {
    cases.push_back(drawn_case(draw, kSequences[i % std::size(kSequences)], 1 + i % 3));
    // Now and then the search's range leaves out the low end of the spectra.
    if (i % 4 == 3) cases.back().min_mz = 300;
  }
  const TempFolder temp;
  const PeptideCheck check = check_peptide_evalues(cases, temp / "peptides");
  EXPECT_EQ(check.differing, 0);
  EXPECT_EQ(check.compared + check.passed_over, 240);
  EXPECT_LT(check.passed_over, 10);
  EXPECT_GT(check.factors_compared, 100);
}

}  // namespace
}  // namespace radida::test
