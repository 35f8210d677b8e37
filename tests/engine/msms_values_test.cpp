// What a search makes of the MS/MS engine's result, and of the precursor tolerance.
#include "engine/scoring/msms_values.h"

#include <gmock/gmock.h>

#include "engine/comparison/precursor_window.h"
#include "storage/spectrum/stored_number.h"

namespace radida::engine {
namespace {

using enum SearchLetter;

// Checks two conversions by direct calls, without a host or a library: an MS/MS match result into
// hit scores and columns, and a precursor with its tolerance into a range of integer keys. Apart
// from one default result, the match results come from a builder that varies the score alone. Its
// other fields differ from one another, so a number in a hit shows which field it was taken from.
// The window cases are a table of inputs and expected ends.
msms::MatchResult result_with_score(double score) {
  return {.primary = {.dot_product = 61.0,
                      .reverse = 72.0,
                      .score = score,
                      .noise_corrected = 65.0,
                      .partial = 80.09},
          .unshifted = {.score = 100.0}};
}

TEST(MsmsValues, TheRankingReverseMatchDependsOnTheKindOfSearch) {
  // The expected number names its source: 610 is the dot product, 650 the noise-corrected match
  // and 720 the reverse match. Level 2 and level 127 therefore rank differently for the same
  // letter.
  const std::pair<SearchOptions, int> cases[] = {
      {{.letter = Msms}, 610},
      {{.letter = Msms, .msms = {.annotation_level = 2}}, 650},
      {{.letter = Msms, .msms = {.annotation_level = 127}}, 610},
      {{.letter = Hybrid, .msms = {.annotation_level = 2}}, 720},
      {{.letter = Hybrid, .msms = {.annotation_off = true}}, 650},
  };
  for (const auto& [options, ranking_reverse] : cases) {
    // Matches are scaled by ten and cut, not rounded: 80.09 gives 800.9 and then 800.
    EXPECT_THAT(msms_hit_values(result_with_score(50.0), options).scores,
                testing::FieldsAre(500, 720, ranking_reverse, 800));
  }
}

TEST(MsmsValues, TheOddsGrowWithTheScore) {
  const auto log_odds = [](const msms::MatchResult& result, MsmsOptions options = {}) {
    return msms_hit_values(result, {.letter = Msms, .msms = options})
        .columns[Column::TrueFalseQuery];
  };
  EXPECT_NEAR(log_odds(result_with_score(50.0)), 4.005 - 0.72331 - 0.30103, 1e-5);
  EXPECT_NEAR(log_odds(result_with_score(50.0), {.evalue_scoring = true}), 3.045 - 1.164 - 0.30103,
              1e-5);
  // Near the two ends of the score the odds stand at 99 and -10 before the last term is taken off.
  // A default result, unlike a score of 0 with other fields set, gives exactly 0.
  EXPECT_NEAR(log_odds(result_with_score(99.95)), 99 - 0.30103, 1e-4);
  EXPECT_NEAR(log_odds(result_with_score(0.0)), -10 - 0.30103, 1e-5);
  EXPECT_EQ(log_odds({}), 0);
  // An unshifted score of 100.0 would scale to 1000, but the column holds 999 at most.
  EXPECT_EQ(msms_hit_values(result_with_score(50.0), {}).columns[Column::UnshiftedScore], 999);
}

TEST(PrecursorWindow, BecomesARangeOfHundredths) {
  const std::uint32_t packed = dbl_to_packed_f32(500.0);
  // A precursor is given in hundredths, 50000 for 500.00, or as a packed float. The tolerance is
  // in hundredths too and is rounded: 0.4 adds nothing, 0.5 adds one. In ppm mode 1000 means 10
  // ppm, which is 0.005 at 500 and rounds up to one hundredth. A huge tolerance ends at 1 and
  // UINT32_MAX instead of wrapping.
  const struct {
    std::uint32_t precursor;
    Tolerance tolerance;
    std::uint32_t low, high;
  } cases[] = {
      {50000, {20}, 49980, 50020},      {50000, {0.4F}, 50000, 50000},
      {50000, {0.5F}, 49999, 50001},    {50000, {2000, true}, 49999, 50001},
      {packed, {10}, 49990, 50010},     {packed, {1000, true}, 49999, 50001},
      {packed, {1e30F}, 1, UINT32_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(precursor_key_window(c.precursor, c.tolerance), testing::FieldsAre(c.low, c.high))
        << &c - cases;
  }
}

}  // namespace
}  // namespace radida::engine
