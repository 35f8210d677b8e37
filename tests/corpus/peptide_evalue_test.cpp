// The E-value of real peptide spectra, met by queries of peaks on some of their ions, against that
// worked out anew.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <charconv>
#include <fstream>
#include <random>

#include "corpus/main.h"
#include "support/peptide_partners.h"
#include "support/temp_folder.h"

namespace radida::test {
namespace {

// Draws queries from the annotated peptide spectra of two corpus files and checks the E-values
// found for them. read_peptides() turns a text file into names, masses and labelled peaks, with
// number_in() and label_of() reading the fields of a line. The test draws three queries for each
// peptide from one seeded generator, gathers them all and hands them to check_peptide_evalues() in
// a single call. It then judges the counts that come back, those of the differences as well as
// those that show how much was really compared.
constexpr double kProton = 1.007276;

struct LibraryPeptide {
  std::string name;
  double mass = 0;
  std::vector<LabelledPeak> peaks;
};

// Conversion stops at the first character that does not belong to the number, so callers may pass
// the rest of a line: "175.119\t0.5" gives 175.119. Text that does not begin with a number gives
// 0.
double number_in(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

/// "y3", "b12/0.0ppm" or "\"y3\"" as "y3/0.0"; other labels, such as those of doubly charged
/// ions, as none.
std::string label_of(std::string_view text) {
  if (text.size() > 1 && text.front() == '"') text = text.substr(1, text.size() - 2);
  const std::string_view ion = text.substr(0, text.find('/'));
  // Only digits may follow the letter, so "y3^2" is refused at the '^' and "y3-H2O" at the '-'.
  if (ion.size() < 2 || (ion[0] != 'y' && ion[0] != 'b') ||
      ion.find_first_not_of("0123456789", 1) != std::string_view::npos) {
    return {};
  }
  return fmt::format("{}/0.0", ion);
}

/// The spectra of a peptide text file, their heights scaled to a largest of 999.
std::vector<LibraryPeptide> read_peptides(const std::string& path) {
  std::vector<LibraryPeptide> peptides;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    // getline() takes off the '\n' alone; a '\r' left behind would end up in names and labels.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view text(line);
    if (text.starts_with("Name: ")) {
      peptides.push_back({std::string(text.substr(6))});
    } else if (text.starts_with("MW: ")) {
      peptides.back().mass = number_in(text.substr(4));
    } else if (!text.empty() && text[0] >= '0' && text[0] <= '9' && !peptides.empty()) {
      const std::size_t tab = text.find('\t');
      const std::size_t second = text.find('\t', tab + 1);
      peptides.back().peaks.push_back(
          {number_in(text.substr(0, tab)), number_in(text.substr(tab + 1)),
           second == std::string_view::npos ? "" : label_of(text.substr(second + 1))});
    }
  }
  for (LibraryPeptide& peptide : peptides) {
    // Some spectra list a peak twice; the stronger line stands.
    std::ranges::sort(peptide.peaks, [](const LabelledPeak& a, const LabelledPeak& b) {
      // Of equal m/z the higher peak comes first, because unique() below keeps the first of each
      // run: 20 and 50 at the same m/z leave 50.
      return a.mz != b.mz ? a.mz < b.mz : a.intensity > b.intensity;
    });
    const auto repeated = std::ranges::unique(peptide.peaks, {}, &LabelledPeak::mz);
    peptide.peaks.erase(repeated.begin(), repeated.end());
    double largest = 0;
    for (const LabelledPeak& peak : peptide.peaks) largest = std::max(largest, peak.intensity);
    for (LabelledPeak& peak : peptide.peaks) peak.intensity = 999 * peak.intensity / largest;
  }
  return peptides;
}

TEST(RealPeptideEvalue, AgreesWithThatWorkedOutAnew) {
  constexpr int kQueriesEach = 3;
  std::minstd_rand draw(142);
  std::vector<PeptideCase> cases;
  for (const char* file : {"files/peptides-prosit.msp", "files/peptides-ms2pip.msp"}) {
    for (const LibraryPeptide& peptide : read_peptides(corpus().file(file))) {
      // The charge follows the slash, as in "PEPTIDE/2"; stoi() stops at whatever comes after the
      // digits.
      const int charge = std::stoi(peptide.name.substr(peptide.name.find('/') + 1));
      for (int i = 0; i < kQueriesEach; ++i) {
        // The precursor m/z is that of the peptide with one proton per charge: a mass of 1000 with
        // charge 2 gives (1000 + 2 x 1.007276) / 2 = 501.007276.
        cases.push_back(drawn_query(draw, peptide.name, peptide.mass,
                                    (peptide.mass + charge * kProton) / charge, peptide.peaks));
      }
    }
  }
  // A file that cannot be opened yields no peptides and no error, so without this the checks on
  // differences would pass on nothing.
  ASSERT_GT(cases.size(), 300U);
  const TempFolder temp;
  const PeptideCheck check = check_peptide_evalues(cases, temp / "peptides");
  fmt::print("{} of {} E-values differ; {} factors on the score compared\n", check.differing,
             check.compared, check.factors_compared);
  EXPECT_EQ(check.differing, 0);
  // A case is either compared or passed over; a sum that falls short means that some were dropped
  // unnoticed.
  EXPECT_EQ(check.compared + check.passed_over, static_cast<int>(cases.size()));
  EXPECT_LT(check.passed_over, 5);
  EXPECT_GT(check.factors_compared, static_cast<int>(cases.size()) / 3);
}

}  // namespace
}  // namespace radida::test
