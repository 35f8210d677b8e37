// Retention indexes in a search: which are compared, what they cost, and which is shown.
#include <gmock/gmock.h>

#include "engine/scoring/ri_penalty.h"

namespace radida::engine {
namespace {

using Indexes = std::vector<std::pair<char, std::uint32_t>>;

constexpr std::uint8_t kSemi = RADIDA_RI_SEMI_STANDARD;
// The tables below use this flag with 'N' indexes and kSemi with 'M' ones. Both flags together
// compare nothing, even where the two 'M' indexes are equal.
constexpr std::uint8_t kStandard = RADIDA_RI_NON_POLAR;
// Lets an index of another type stand in: with it a query's 'N' 1500 is compared with 'M' 1900,
// while without it 'M' 1500 finds nothing in 'N' 1490.
constexpr std::uint8_t kCross = RADIDA_RI_CROSS_MATCH;
constexpr std::uint8_t kStrict = RADIDA_RI_STRICT_TYPE;
constexpr std::uint8_t kUser = RADIDA_RI_USE_USER;
constexpr std::uint8_t kPenalty = RADIDA_RI_PENALTY;

OwnedSpectrum with_indexes(const Indexes& indexes) {
  OwnedSpectrum spectrum;
  for (const auto& [type, value] : indexes) {
    if (type == 'V') {
      spectrum->ri_estimated = value;
    } else {
      add_ri_slot(spectrum->ri, static_cast<RiType>(type), value);
    }
  }
  return spectrum;
}

// Only the index slots are passed on, so a 'V' entry given for a query would have no effect.
QueryRi query_ri(const Indexes& indexes, RiOptions options) {
  return setup_query_ri(with_indexes(indexes)->ri, {.ri = options, .columns = {.ri = true}});
}

// Packs the letter and the index into one number: 'A' is 65, so 'A' with 1600 is 65 * 16384 + 1600
// = 1066560. Such values stay below 2^24, where a float holds whole numbers exactly, so they can
// be compared for equality.
constexpr float shown(char letter, int value) { return static_cast<float>(value + 16384 * letter); }

// In the first case 1550 lies 50 from 1500, which is 30 beyond the window of 20, and 30 / 20 * 10
// = 15. A shift of 100 makes up for an index of 1400. At 7600 away the same rule would give 3790,
// but the penalty stops at 40.
TEST(RetentionIndexes, ThePenaltyGrowsOutsideTheWindow) {
  const struct {
    std::uint16_t window;
    std::uint16_t factor;
    std::uint32_t library;
    std::int64_t shift;
    double penalty;
  } cases[] = {
      {20, 10, 1550, 0, 15},   {20, 10, 1480, 0, 0},         {20, 10, 1400, 100, 0},
      {20, 10, 100, 9000, 40}, {0, 10, 1501, 0, 10000},      {0, 65535, 1501, 0, 65535000},
      {0, 10, 1500, 0, 0},     {20, 65535, 1540, 0, 100000},
  };
  for (const auto& c : cases) {
    const QueryRi query = query_ri({{'M', 1500}}, {kSemi | kPenalty, c.window, c.factor});
    EXPECT_EQ(ri_penalty(*with_indexes({{'M', c.library}}), query, c.shift)->penalty, c.penalty)
        << c.library;
  }
}

TEST(RetentionIndexes, TheMostComparableIndexIsTakenRatherThanTheNearest) {
  const struct {
    int options;
    Indexes query;
    Indexes library;
    int compared;  ///< 0: none
    float column;
  } cases[] = {
      {kSemi | kCross | kPenalty,
       {{'M', 1500}},
       {{'N', 1490}, {'S', 1600}},
       1600,
       shown('A', 1600)},
      {kSemi | kCross | kPenalty,
       {{'M', 1500}},
       {{'N', 1490}, {'V', 1700}},
       1700,
       shown('V', 1700)},
      {kSemi | kPenalty, {{'M', 1500}}, {{'M', 1900}, {'V', 1500}}, 1900, shown('S', 1900)},
      {kSemi | kPenalty, {{'M', 1500}}, {{'N', 1490}}, 0, 0},
      {kStandard | kCross | kPenalty,
       {{'N', 1500}},
       {{'M', 1900}, {'V', 1500}},
       1900,
       shown('S', 1900)},
      {kStandard | kPenalty, {{'N', 1500}}, {{'V', 1500}}, 0, 0},
      {kSemi | kPenalty, {{'M', 1500}}, {{'U', 1510}}, 0, 0},
      {kSemi | kUser | kPenalty, {{'U', 1500}}, {{'U', 1510}}, 1510, shown('U', 1510)},
      {kSemi | kPenalty, {{'U', 1500}}, {{'M', 1510}}, 0, 0},
      {kSemi | kPenalty, {{'P', 2000}}, {{'M', 1500}, {'P', 2100}}, 2100, shown('P', 2100)},
      {kSemi | kStrict | kPenalty, {{'P', 2000}}, {{'M', 1500}, {'P', 2100}}, 0, shown('S', 1500)},
      {kSemi | kPenalty,
       {{'N', 900}, {'P', 2000}, {'U', 3000}},
       {{'S', 2990}},
       2990,
       shown('A', 2990)},
      // Without a penalty the column shows what is nearest in kind to the chosen type.
      {kSemi | kCross, {}, {{'N', 1490}, {'P', 2100}}, 0, shown('N', 1490)},
      {kStandard | kCross, {}, {{'P', 2100}, {'V', 1480}}, 0, shown('V', 1480)},
      {kStandard, {}, {{'M', 1500}}, 0, 0},
      {kSemi | kStandard | kPenalty, {{'M', 1500}}, {{'M', 1500}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const QueryRi query = query_ri(c.query, {static_cast<std::uint8_t>(c.options), 10, 10});
    const OwnedSpectrum library = with_indexes(c.library);
    const std::optional<RiMatch> match = ri_penalty(*library, query);
    // A missing match counts as 0, so no library index in the table may be 0. The column is
    // checked apart from it, as it can show an index that was not compared: the kStrict case
    // compares nothing yet shows 1500.
    EXPECT_EQ(match ? match->index.value : 0, c.compared);
    EXPECT_EQ(ri_column_value(*library, query, match), c.column);
  }
}

}  // namespace
}  // namespace radida::engine
