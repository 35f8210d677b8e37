// The candidates of key walks that one-pass searches keep between them.
#include "engine/comparison/walk_cache.h"

#include <gmock/gmock.h>

#include <numeric>

#include "storage/library/keys/index_keys.h"
#include "support/search_call.h"

namespace radida::engine {
namespace {

using testing::Pointee;

// Checks a cache that keeps the positions a key walk found, under library, index kind and key
// range. Tests store walks through `remember`, which stamps them with the index's current
// revisions, and look them up through `holds` or `recall`. A lookup that hits also counts as a
// use, so the order of the checks decides which walk is dropped next. The host must be built
// before the cache, which is constructed from its libraries.
class WalkCacheTest : public testing::Test {
 protected:
  WalkCacheTest() { test::add_spectrum(host, 0, {.name = "one"}); }

  /// A range of IDs from `low` on.
  static KeyRange from_id(std::uint32_t low) {
    return number_range(FileKind::IdIndex, low, UINT32_MAX);
  }

  /// Remembers a walk of that many positions, counted as found.
  void remember(const KeyRange& range, std::size_t size) {
    auto positions = std::make_shared<std::vector<std::uint32_t>>(size);
    std::iota(positions->begin(), positions->end(), 1U);
    cache.remember(
        0, FileKind::IdIndex, range, cache.revisions(0, FileKind::IdIndex).value(),
        {positions, make_locator(0, FileKind::IdIndex, 0), static_cast<std::uint32_t>(size)});
  }
  bool holds(const KeyRange& range) {
    return cache.recall(0, FileKind::IdIndex, range).has_value();
  }

  test::TempFolder folder;
  test::Host host{std::vector{test::create_user_library(folder / "user")}};
  WalkCache cache{host.libraries()};
};

TEST_F(WalkCacheTest, GivesBackAWalkOfTheSameRangeUntilTheLibraryChanges) {
  remember(from_id(1), 3);
  const std::optional<KeptWalk> kept = cache.recall(0, FileKind::IdIndex, from_id(1));
  ASSERT_TRUE(kept);
  EXPECT_THAT(kept->positions, Pointee(testing::ElementsAre(1U, 2U, 3U)));
  EXPECT_EQ(kept->count, 3U);
  // This range lies wholly within the remembered one and still misses, so a walk answers only for
  // its exact range.
  EXPECT_FALSE(holds(from_id(2)));
  EXPECT_FALSE(cache.recall(0, FileKind::PrecursorIndex, from_id(1))) << "another index";

  test::add_spectrum(host, 0, {.name = "two"});
  EXPECT_FALSE(holds(from_id(1)));
}

TEST_F(WalkCacheTest, HoldsTheWalksUsedLastWithinItsBounds) {
  remember(from_id(1), WalkCache::kMaxPositions + 1);
  EXPECT_FALSE(holds(from_id(1))) << "too long to keep";

  // Two halves fill the bound on positions. The check of range 1 then makes range 2 the least
  // recently used, so one more position pushes out range 2 and not the older range 1.
  remember(from_id(1), WalkCache::kMaxPositions / 2);
  remember(from_id(2), WalkCache::kMaxPositions / 2);
  EXPECT_TRUE(holds(from_id(1)));
  remember(from_id(3), 1);
  EXPECT_FALSE(holds(from_id(2))) << "the least recently used goes first";
  EXPECT_TRUE(holds(from_id(1)));
  EXPECT_TRUE(holds(from_id(3)));

  // These one-position walks reach the bound on the number of walks by themselves, so ranges 1 and
  // 3 must go while the first and last of the new ones both stay.
  for (std::uint32_t low = 10; low < 10 + WalkCache::kMaxWalks; ++low) remember(from_id(low), 1);
  EXPECT_FALSE(holds(from_id(1)));
  EXPECT_FALSE(holds(from_id(3)));
  EXPECT_TRUE(holds(from_id(10)));
  EXPECT_TRUE(holds(from_id(9 + WalkCache::kMaxWalks)));
}

}  // namespace
}  // namespace radida::engine
