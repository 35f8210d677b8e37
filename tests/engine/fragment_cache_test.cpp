// The fragment m/z that MS/MS searches keep between them.
#include "engine/comparison/fragment_cache.h"

#include <gmock/gmock.h>

#include "support/search_call.h"

namespace radida::engine {
namespace {

using testing::ElementsAre;

constexpr double kMzs[] = {100.5, 150.25, 201.125};

class FragmentCacheTest : public testing::Test {
 protected:
  /// As a search would have read it.
  SpectrumRecord& spectrum(Locator locator) {
    EXPECT_EQ(host.read(locator, *record), 0);
    return *record;
  }

  static KeptFragments fragments(std::span<const double> mzs) {
    return {.mzs = mzs,
            .precursor_mz = 20000,
            .stored_charge = -2,
            .settled_charge = -2,
            .polarity = 'N'};
  }

  /// Its record is longer than the stretch of the file within which the cache keeps one.
  Locator add() {
    return test::add_spectrum(host, 0, {.name = std::string(100, 'x'), .precursor = 200.0});
  }

  test::TempFolder folder;
  test::Host host{std::vector{test::create_user_library(folder / "user")}};
  OwnedSpectrum record = test::make_spectrum({});
  FragmentCache cache{host.libraries()};
};

TEST_F(FragmentCacheTest, GivesBackWhatItWasGivenUntilTheLibraryChanges) {
  const Locator first = add();
  const Locator second = add();
  cache.begin_search();
  EXPECT_FALSE(cache.recall(first));
  cache.remember(spectrum(first), fragments(kMzs), 1000);
  cache.remember(spectrum(second), fragments(std::span(kMzs).first(1)), 1000);

  const std::optional<KeptFragments> kept = cache.recall(first);
  ASSERT_TRUE(kept);
  EXPECT_THAT(kept->mzs, ElementsAre(100.5, 150.25, 201.125));
  EXPECT_EQ(kept->precursor_mz, 20000U);
  EXPECT_EQ(kept->stored_charge, -2);
  EXPECT_EQ(kept->polarity, 'N');
  EXPECT_THAT(cache.recall(second)->mzs, ElementsAre(100.5));

  add();
  EXPECT_TRUE(cache.recall(first)) << "the revision is checked once a search";
  cache.begin_search();
  EXPECT_FALSE(cache.recall(first));
  EXPECT_FALSE(cache.recall(second));
  EXPECT_EQ(cache.held_bytes(), 0U);
}

TEST_F(FragmentCacheTest, HoldsNoMoreThanTheSettingOrTwiceThePeaksThatItStandsFor) {
  std::vector<Locator> spectra;
  for (int i = 0; i < 6; ++i) spectra.push_back(add());
  const std::vector<double> mzs(100, 321.5);
  const auto fill = [&](std::size_t stored_bytes) {
    cache = FragmentCache(host.libraries());
    cache.begin_search();
    int kept = 0;
    for (const Locator locator : spectra) {
      cache.remember(spectrum(locator), fragments(mzs), stored_bytes);
      kept += cache.recall(locator) ? 1 : 0;
    }
    return kept;
  };
  host.libraries().settings().fragment_cache_bytes = 3000;
  EXPECT_EQ(fill(1000), 3) << "each entry takes some 830 bytes";
  EXPECT_LE(cache.held_bytes(), 3000U);
  host.libraries().settings().fragment_cache_bytes = std::size_t{1} << 20;
  EXPECT_EQ(fill(1000), 6);
  EXPECT_EQ(fill(300), 0) << "twice 300 bytes are less than an entry";
  EXPECT_EQ(cache.held_bytes(), 0U);
}

}  // namespace
}  // namespace radida::engine
