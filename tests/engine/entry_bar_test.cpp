// The bar that a spectrum must beat to enter a list ranked by match factor.
#include "engine/comparison/entry_bar.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace radida::engine {
namespace {

TEST(EntryBar, StandsHalfATenthBelowTheLeastOfAFullList) {
  EntryBar bar(3);
  EXPECT_EQ(bar.in_percent(), 0.0);
  bar.offer(500);
  bar.offer(0);
  EXPECT_EQ(bar.in_percent(), 0.0);  // room left
  bar.offer(700);
  EXPECT_EQ(bar.in_percent(), 0.0);  // full, but the least is not above 0
  bar.offer(900);
  EXPECT_EQ(bar.in_percent(), 49.95);  // 500, 700 and 900 kept
  bar.offer(400);
  EXPECT_EQ(bar.in_percent(), 49.95);  // below the least: changes nothing
  bar.offer(800);
  EXPECT_EQ(bar.in_percent(), 69.95);

  EntryBar none(0);
  none.offer(999);
  EXPECT_EQ(none.in_percent(), 0.0);
}

TEST(EntryBar, FollowsTheLeastOfTheBestSoFar) {
  std::mt19937 random(11);
  for (const std::size_t room : {1, 2, 5, 40}) {
    EntryBar bar(room);
    std::vector<std::int16_t> offered;
    for (int i = 0; i < 400; ++i) {
      // Mostly rising, as the best scores of a search are found, with some at or below 0.
      const auto match = static_cast<std::int16_t>(static_cast<int>(random() % 600) - 100 + i);
      offered.push_back(match);
      bar.offer(match);
      std::vector<std::int16_t> best = offered;
      std::ranges::sort(best, std::greater{});
      const double expected =
          best.size() >= room && best[room - 1] > 0 ? (best[room - 1] - 0.5) / 10.0 : 0.0;
      ASSERT_EQ(bar.in_percent(), expected) << "room " << room << ", offer " << i;
    }
  }
}

}  // namespace
}  // namespace radida::engine
