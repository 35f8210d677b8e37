// The second pass: shifted peaks, the division of those that match twice, and its linear algebra.
#include <gmock/gmock.h>

#include <cmath>
#include <numeric>
#include <random>

#include "base/text.h"
#include "msms/fixtures.h"
#include "msms/sharing/linear_system.h"
#include "storage/spectrum/stored_number.h"

namespace radida::test {
namespace {

using std::sqrt;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pointwise;

using Rows = std::vector<std::vector<double>>;

/// Each row ends with its right-hand side.
msms::LinearSystem system_of(const Rows& rows) {
  msms::LinearSystem system;
  // The width is one less than a row's, for the right-hand side. There must be at least one row,
  // and all must be equally long.
  system.a.reset(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()) - 1);
  for (int i = 0; i < system.a.rows(); ++i) {
    for (int j = 0; j < system.a.columns(); ++j) system.a(i, j) = rows[i][j];
    system.b.push_back(rows[i].back());
  }
  return system;
}

/// Empty when the solver fails.
std::vector<double> solve(decltype(msms::solve_square_system) solver, const Rows& rows) {
  msms::LinearSystem system = system_of(rows);
  // The solution is sized before the call, one element per unknown. As there is at least one
  // unknown, an empty result can only mean failure.
  std::vector<double> x(system.a.columns());
  return solver(system, x) ? x : std::vector<double>{};
}

// The first system has a zero in its leading position and needs a row exchange. The next two place
// the smallest accepted pivot between 9e-10 and 1e-9. The last fails although its equations agree,
// since nothing determines the first unknown.
TEST(LinearSystem, EliminationPivotsAndReportsAnySingularity) {
  EXPECT_THAT(solve(msms::solve_square_system, {{0, 2, 1, 7}, {1, 1, 1, 6}, {4, 0, -1, 1}}),
              Pointwise(DoubleNear(1e-12), {1.0, 2.0, 3.0}));
  EXPECT_THAT(solve(msms::solve_square_system, {{1e-9, 1e-9}}), ElementsAre(1.0));
  EXPECT_THAT(solve(msms::solve_square_system, {{9e-10, 1}}), IsEmpty());
  EXPECT_THAT(solve(msms::solve_square_system, {{0, 1, 1}, {0, 2, 2}}), IsEmpty());
}

TEST(LinearSystem, LeastSquaresGivesTheShortestBestSolution) {
  // In turn: a line fitted to three points; one equation, whose shortest solution is 18 / 9 times
  // (1, 2, 2); dependent rows; an unknown that does not occur and stays zero; and an equation that
  // cannot be met, which gives zeros and not a failure.
  const std::pair<Rows, std::vector<double>> cases[] = {
      {{{1, 0, 1}, {1, 1, 3}, {1, 2, 2}}, {1.5, 0.5}},
      {{{1, 2, 2, 18}}, {2, 4, 4}},
      {{{1, 1, 2}, {2, 2, 4}}, {1, 1}},
      {{{0, 1, 0, 3}, {0, 1, 1, 5}, {0, 0, 1, 2}}, {0, 3, 2}},
      {{{0, 0, 5}}, {0, 0}},
  };
  for (const auto& [rows, x] : cases) {
    EXPECT_THAT(solve(msms::solve_least_squares, rows), Pointwise(DoubleNear(1e-12), x));
  }
}

TEST(LinearSystem, LeastSquaresLeavesAnErrorNoColumnCanReduce) {
  std::mt19937 random(2);
  for (int trial = 0; trial < 300; ++trial) {
    // One to five equations in one to five unknowns, as the extra column is the right-hand side.
    // Systems thus come out both overdetermined and underdetermined.
    Rows rows(1 + random() % 5, std::vector<double>(2 + random() % 5));
    for (auto& row : rows) {
      // Values of -1, 0 and 1 make dependent rows and columns frequent. The cast precedes the
      // subtraction because the remainder is unsigned and 0 - 1 would wrap.
      for (double& value : row) value = static_cast<double>(random() % 3) - 1.0;
    }
    const std::vector<double> x = solve(msms::solve_least_squares, rows);
    ASSERT_FALSE(x.empty());
    std::vector<double> gradient(x.size());
    for (const auto& row : rows) {
      // The range is that of x, so the product stops before the right-hand side, which enters as
      // the negative starting value.
      const double error = std::inner_product(x.begin(), x.end(), row.begin(), -row.back());
      for (std::size_t j = 0; j < x.size(); ++j) gradient[j] += error * row[j];
    }
    // The gradient of the squared error is zero exactly where no change of x can reduce it. This
    // holds for each best solution, so the shortest is left to the test above.
    ASSERT_THAT(gradient, testing::Each(DoubleNear(0, 1e-10))) << "trial " << trial;
  }
}

struct Shared {
  msms::MatchResult result;
  std::vector<std::string> entries;
};

// Matches two spectra directly, without a library or host, and returns the scores with the list of
// moved peaks. The capacity limits that list.
Shared share(const Msms& query, const Msms& library,
             const SearchOptions& options = with_second_pass(plain_options()),
             std::int32_t capacity = 10) {
  PeakList list(capacity);
  // Both records are temporaries that live until the end of this statement, so the matcher is
  // built and used within one expression.
  const msms::MatchResult result =
      msms::Matcher(*query.record(), options)
          .match(*library.record(), nullptr, msms::Binning::Exact, list.get());
  return {result, list.entries()};
}

TEST(Sharing, DividesAPeakAsTheQueryHasIt) {
  const Msms query{{{100.25, 100}, {114.25, 300}, {300, 400}}, 514};
  const Msms library{{{100.25, 800}, {300, 200}}, 500};
  const auto [result, entries] = share(query, library);
  EXPECT_THAT(entries, ElementsAre("0 114.25 75"));
  EXPECT_EQ(result.delta_mass, 14);
  // The divided library peak counts twice, at 100.25 and 114.25, and the peak at 300 once.
  EXPECT_EQ(result.primary.matched_peaks, 3U);
  EXPECT_NEAR(result.primary.noise_corrected,
              cosine(sqrt(100 * 200) + sqrt(300 * 600) + sqrt(400 * 200), 800, 1000), 1e-9);
  // Without the shift, the peak at 100.25 keeps its full 800 and nothing in the library meets
  // 114.25.
  EXPECT_EQ(result.unshifted.matched_peaks, 2U);
  EXPECT_NEAR(result.unshifted.noise_corrected,
              cosine(sqrt(100 * 800) + sqrt(400 * 200), 800, 1000), 1e-9);

  // A capacity of one does not hold even the single entry, so the list stays empty, but the
  // division still counts in the score.
  const Shared cramped = share(query, library, with_second_pass(plain_options()), 1);
  EXPECT_THAT(cramped.entries, IsEmpty());
  EXPECT_EQ(cramped.result.primary.score, result.primary.score);
}

TEST(Sharing, CountsThePeaksThatABinAlreadyHas) {
  // Half of the upper peak moves on first; the lower one then tops its bin up from 200 to 400.
  const Msms library{{{100, 600}, {114, 400}}, 500};
  const auto [result, entries] = share({{{100, 300}, {114, 300}, {128, 300}}, 514}, library);
  // Entries come in the order of division. The peak at 114 gives 200 of its 400 to 128. The lower
  // peak then moves 200 of its 600, or 33 percent, so that 100 and 114 have 400 each.
  EXPECT_THAT(entries, ElementsAre("1 128 50", "0 114 33"));
  EXPECT_NEAR(result.primary.noise_corrected,
              cosine(2 * sqrt(300 * 400) + sqrt(300 * 200), 900, 1000), 1e-9);
  // Downwards, the lower peak goes first.
  EXPECT_THAT(share({{{86, 300}, {100, 300}, {114, 300}}, 486}, library).entries,
              ElementsAre("0 86 50", "1 100 13"));
  // Nothing moves into a bin that has too much already.
  EXPECT_THAT(share({{{100, 900}, {114, 100}}, 514}, library).entries, IsEmpty());
  // Equal precursors leave no shift, so there is nowhere to move a peak.
  EXPECT_THAT(share(library, library).entries, IsEmpty());
}

// The precursors differ by 8 m/z at charge two, or 16 in mass. A fragment may therefore move by 8
// or by 16, and the 500 at 200 is divided as 100 : 300 : 600 into 50, 150 and 300. The sign of the
// charge makes no difference.
TEST(Sharing, TriesFragmentsOfMultiplyChargedIonsAtBothCharges) {
  for (const std::int8_t charge : {std::int8_t{2}, std::int8_t{-2}}) {
    const Msms query{{{200, 100}, {208, 300}, {216, 600}, {510, 50}, {512, 50}}, 508, charge};
    // Only the first of the two high peaks can be doubly charged.
    const Msms library{{{200, 500}, {500.5, 40}, {502, 40}}, 500, charge};
    // A shift by 8 would take 502 to the query's 510, yet no entry appears for it.
    EXPECT_THAT(share(query, library).entries, ElementsAre("0 208 30", "0 216 60"));
  }
  // The bin at 208 has too much already, so the peak is divided between the other two alone.
  const Msms library{{{200, 400}, {208, 200}}, 500, 2};
  // Dividing 400 as 100 to 300 puts 300 at 216, which is 75 percent.
  const Msms query{{{200, 100}, {208, 10}, {216, 300}}, 508, 2};
  EXPECT_THAT(share(query, library).entries, ElementsAre("0 216 75"));
}

TEST(Sharing, ShiftsLabelledFragmentsByTheirCharge) {
  // The labels settle the charge, so a single shift is tried for each: y2^2 moves by -8 from 200
  // to 192, and b3 by -16 from 300 to 284.
  const Msms library{{{200, 500, "y2^2"}, {300, 500, "b3"}}, 808, 2, "PEPTIDEK/2"};
  const auto [result, entries] = share({{{150, 1}, {192, 500}, {284, 500}}, 800, 2}, library,
                                       with_second_pass(annotated_options()));
  // The difference is one of mass: -8 m/z times a charge of two.
  EXPECT_EQ(result.delta_mass, -16);
  EXPECT_THAT(entries, ElementsAre("0 192 100", "1 284 100"));
}

TEST(HybridSearch, ShiftsByMolecularWeightAndSquaresItsScores) {
  const SearchOptions options{.letter = SearchLetter::Hybrid};
  const Msms query{.peaks = {{43, 400}, {60, 1}, {91, 900}, {119, 100}, {134, 400}}, .mw = 134};
  const Msms library{.peaks = {{43, 400}, {60, 1}, {77, 900}, {120, 400}}, .mw = 120};
  const auto [result, entries] = share(query, library, options);
  EXPECT_THAT(entries, ElementsAre("3 134 100", "2 91 100"));
  EXPECT_EQ(result.primary.matched_peaks, 3U);  // a pair at the intensity floor is none
  // The score is the squared cosine, 1700 x 1700 / (1800 x 1700). The peaks of intensity 1 at 60
  // are in neither sum.
  EXPECT_NEAR(result.primary.score, 100.0 * 1700 / 1800, 1e-9);
  // The query's 119 has no partner and does not lower the reverse score. What remains agrees fully
  // and gives 100 x 0.9995 squared.
  EXPECT_NEAR(result.primary.reverse, 99.95 * 0.9995, 1e-9);
  // Without the shift, 43 is the one pair that counts, with 400 on both sides.
  EXPECT_NEAR(result.unshifted.score, 100.0 * 400 * 400 / (1800 * 1700), 1e-9);
  EXPECT_EQ(result.delta_mass, 14);

  OwnedSpectrum exact_query = query.record();
  OwnedSpectrum with_formula = library.record();
  // With an exact mass in the query and a formula in the library, the shift is no longer a whole
  // number: 134.07316 less 120.05751 for C8H8O.
  exact_query->exact_mass = dbl_to_packed_f32(134.07316);
  copy_bounded(with_formula->formula, "C8H8O");
  // Peak lines that are not the nominal peaks cannot be named by index.
  with_formula->peak_lines[1] = with_formula->peak_lines[0];
  PeakList list(10);
  EXPECT_NEAR(msms::Matcher(*exact_query, options)
                  .match(*with_formula, nullptr, msms::Binning::Exact, list.get())
                  .delta_mass,
              14.01565, 1e-5);
  EXPECT_THAT(list.entries(), IsEmpty());

  // A library spectrum of weight zero is not matched at all, even though the peaks at 43 agree.
  EXPECT_FALSE(match(query, {.peaks = library.peaks, .mw = 0}, options).matched());
}

TEST(HybridSearch, PassesOverAPairAtTheFloorOnlyWhereAPeakStartsAfresh) {
  // The windows of neighbouring whole m/z values overlap, so 60 goes on from 59's alignment.
  const SearchOptions options{.letter = SearchLetter::Hybrid};
  for (const auto& [neighbour, matched] : {std::pair{59.0, 3U}, {58.0, 2U}}) {
    // The spectrum is compared with itself, so there is no shift. Next to 59 the pair of intensity
    // 1 at 60 counts as the third match, and next to 58 it is passed over.
    const Msms spectrum{.peaks = {{neighbour, 400}, {60, 1}, {91, 900}}, .mw = 134};
    EXPECT_EQ(match(spectrum, spectrum, options).primary.matched_peaks, matched) << neighbour;
  }
}

}  // namespace
}  // namespace radida::test
