// Guessing and estimating the molecular weight of a query.
#include <gmock/gmock.h>

#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida {
namespace {

using test::spectrum_with;
using testing::ElementsAre;
using Peaks = std::vector<NominalPeak>;

// Checks two requests: guessing a molecular weight from the query's peaks alone, and estimating it
// from library hits. The estimate takes the losses of each hit, its weight minus its peak masses,
// and adds them to the peaks of the query; a weight that several sums reach scores highest.
// `estimate` runs the request and returns weights, scores and confidences as parallel rows, best
// weight first.
TEST(QueryWeight, IsTheHeaviestPeakThatNoLighterOneExplains) {
  // The second peak's share decides: 78 at 7 beside 77 at 100 counts as explained by 77, so the
  // guess is 77, but at 90 it stands for itself and the guess is 78. In the chlorine-like pattern,
  // 114 at about a third of 112 is explained too.
  const std::pair<Peaks, std::uint32_t> cases[] = {
      {{}, 0},
      {{{40, 1}}, 40},
      {{{50, 100}, {77, 30}, {78, 40}, {120, 2}}, 78},
      {{{77, 100}, {78, 7}}, 77},
      {{{77, 100}, {78, 90}}, 78},
      {{{77, 500}, {112, 999}, {113, 65}, {114, 320}, {115, 20}}, 112},
      {{{40, 999}, {98, 100}, {100, 300}}, 100},
  };
  const test::Host host;
  for (const auto& [peaks, weight] : cases) {
    test::SearchCall call(host, 'S', spectrum_with(peaks));
    ASSERT_EQ(call.run(RADIDA_QUERY_WEIGHT), 0);
    EXPECT_EQ(+call.request.out_number, weight);
  }
  // A weight stated in the query wins over its peaks: 58 comes back although the only peak is at
  // 40.
  test::SearchCall stated(host, 'S', spectrum_with({{40, 999}}, 58));
  ASSERT_EQ(stated.run(RADIDA_QUERY_WEIGHT), 0);
  EXPECT_EQ(+stated.request.out_number, 58U);
}

// The numbers in `hits` index the library's spectra from 0, and `matches` holds the match score of
// each hit in the same order.
class WeightEstimate : public testing::Test {
 protected:
  /// Weights, scores and confidences.
  std::array<std::vector<int>, 3> estimate(const std::vector<std::size_t>& hits,
                                           const std::vector<int>& matches) {
    const std::vector<Locator> all = test::all_spectra(host);
    std::vector<Locator> locators;
    for (const std::size_t hit : hits) locators.push_back(all[hit]);
    std::ranges::copy(matches, call.scores.begin());
    radida_result_block block{};
    call.request.result_block = &block;
    EXPECT_EQ(call.run(RADIDA_ESTIMATE_WEIGHT, locators), 0);
    std::array<std::vector<int>, 3> rows;
    for (int i = 0; i < 5; ++i) {
      // The unary plus yields an int value, so no reference to a field of the block is taken.
      rows[0].push_back(+block.weights[i]);
      rows[1].push_back(+block.weight_scores[i]);
      rows[2].push_back(+block.weight_confidences[i]);
    }
    return rows;
  }

  test::TempFolder folder;
  // The first loses 18 and 33 but shows no molecular ion; the second loses 7 and shows none either.
  test::Host host{
      std::vector{test::write_library(folder / "user", LibraryKind::User,
                                      {{.id = 1, .mw = 200, .peaks = {{167, 999}, {182, 400}}},
                                       {.id = 2, .mw = 30, .peaks = {{23, 999}}},
                                       {.id = 3, .peaks = {{150, 999}}}})}};
  test::SearchCall call{host, 'S', spectrum_with({{135, 900}, {150, 400}})};
};

TEST_F(WeightEstimate, FindsTheWeightAtWhichTheLossesAgree) {
  const auto [weights, scores, confidences] = estimate({0}, {900});
  // The losses 18 and 33 meet at 168, as 150 + 18 and 135 + 33. One loss alone gives 183 (150 +
  // 33) and 153 (135 + 18). 144 and 145 also lead the list when no hit has a say.
  EXPECT_THAT(weights, ElementsAre(168, 183, 153, 144, 145));
  EXPECT_EQ(scores[0], 990);
  EXPECT_EQ(confidences[0], 994);
}

TEST_F(WeightEstimate, WeighsEachHitByItsMatchAndByItsOwnLossesOnly) {
  // The light hit has a third of the say, and looks only 15 below the guess.
  const auto [weights, scores, confidences] = estimate({0, 1}, {900, 825});
  EXPECT_THAT(std::span(weights).first(3), ElementsAre(168, 157, 183));
  // Two thirds of the 990 that 168 gets from the first hit alone. The other third goes to 157,
  // which is 150 plus the light hit's loss of 7.
  EXPECT_EQ(scores[0], 660);
  EXPECT_NEAR(scores[1], 332, 2);
}

TEST_F(WeightEstimate, HasNoConfidenceWithoutAWeighedHit) {
  // This entry has no molecular weight, so no losses can be taken from it.
  const auto [weights, scores, confidences] = estimate({2}, {900});
  EXPECT_THAT(weights, ElementsAre(144, 145, 146, 147, 148));
  EXPECT_THAT(confidences, testing::Each(0));
  EXPECT_EQ(call.run(RADIDA_ESTIMATE_WEIGHT, {}), RADIDA_E_MISSING_INPUT);
}

}  // namespace
}  // namespace radida
