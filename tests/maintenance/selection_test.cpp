// The choice of peaks, chunk sizes, derived keys and packed peaks, against values worked out by
// hand.
#include <gmock/gmock.h>

#include "maintenance/keys/derived_keys.h"
#include "maintenance/peaks/id_lists.h"
#include "maintenance/peaks/peak_selection.h"
#include "storage/spectrum/stored_number.h"

namespace radida::maintenance {
namespace {

using namespace std::string_view_literals;
using Peaks = std::vector<NominalPeak>;

// Feeds small inputs to the functions that choose index entries, chunk sizes, packed bytes and
// mass keys, and compares the results with known numbers. The peak choosers share one signature,
// with peaks and a weight in and numbered features out, so one table runs them all. The other
// tests each work on a single function and need no library either.
TEST(PeakSelection, EachIndexHasItsOwnChoice) {
  // A loss is the weight less the m/z: for 100, the peak at 36 gives 64 and is kept, the one at 35
  // gives 65 and is not. By m/z squared, 100 * 100 * 10 = 100,000 beats 10 * 10 * 999 = 99,900.
  // The strongest losses are listed as loss plus one, so 99 gives 2. For a weight of 5000, the
  // peaks at 1001 and 4000 give 4000 and 1001: an edit keeps the second, a build the first.
  const struct {
    const char* what;
    PeakSelection select;
    Peaks peaks;
    std::uint32_t mw;
    PeakFeatures expected;
  } cases[] = {
      {"one percent, below 2000",
       select_all_peaks,
       {{50, 9}, {51, 10}, {52, 15}, {1999, 999}, {2000, 999}},
       0,
       {{51, 0}, {52, 1}, {1999, 99}}},
      {"losses of 0 to 64",
       select_small_losses,
       {{35, 999}, {36, 5}, {37, 4}, {100, 105}, {101, 999}},
       100,
       {{64, 0}, {0, 10}}},
      {"no weight to lose", select_small_losses, {{1, 999}}, 1, {}},
      {"the maximum restarts at the weight; the anchor's cluster ends the walk",
       select_high_mass_peaks,
       {{80, 999},
        {94, 400},
        {95, 150},
        {97, 200},
        {98, 500},
        {99, 2},
        {100, 3},
        {110, 200},
        {120, 900}},
       100,
       {{120, 89}, {100, 0}, {98, 49}}},
      {"a strong neighbour of the anchor",
       select_high_mass_peaks,
       {{95, 300}, {98, 500}},
       100,
       {{98, 49}, {95, 29}}},
      {"ties go to the higher m/z",
       select_strongest_peaks,
       {{10, 5}, {20, 0}, {30, 5}, {40, 4}, {2000, 999}},
       0,
       {{30, 16}, {10, 15}, {40, 14}}},
      {"by m/z squared", select_weightiest_peaks, {{10, 999}, {100, 10}}, 0, {{100, 16}, {10, 15}}},
      {"the wider range", select_product_peaks, {{0, 999}, {3999, 1}, {4000, 9}}, 0, {{3999, 16}}},
      {"ties go to the smaller loss",
       select_strongest_losses,
       {{50, 5}, {60, 4}, {99, 5}, {100, 999}},
       100,
       {{2, 16}, {51, 15}}},
      {"an edit limits the loss",
       select_strongest_losses,
       {{1001, 9}, {4000, 8}},
       5000,
       {{1001, 16}}},
      {"a build limits the peak",
       select_rebuilt_losses,
       {{1001, 9}, {4000, 8}},
       5000,
       {{4000, 16}}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(test.select(test.peaks, test.mw), test.expected) << test.what;
  }

  // Only 16 peaks are taken, ranked from 16 down to 1, so of these 20 the last is the one at 5.
  Peaks twenty;
  for (std::uint32_t i = 1; i <= 20; ++i) twenty.push_back({i, i});
  EXPECT_EQ(select_strongest_peaks(twenty, 0).back(), (PeakFeature{5, 1}));
}

TEST(IdListChunks, GrowThroughTheirSizes) {
  const auto growth = [](std::size_t others, std::size_t width) {
    std::vector<std::size_t> sizes;
    // Each size is fed back as that of a full chunk; one that did not grow would keep this loop
    // from ending.
    for (std::size_t size = 0; size < 2000; sizes.push_back(size)) {
      size = id_list_chunk_size(size, others + size, width);
    }
    return sizes;
  };
  using testing::ElementsAre;
  EXPECT_THAT(growth(0, 2),
              ElementsAre(2, 4, 6, 14, 26, 44, 72, 112, 172, 262, 400, 600, 800, 1200, 1600, 2000));
  EXPECT_THAT(growth(0, 4),
              ElementsAre(4, 16, 28, 44, 72, 112, 172, 264, 400, 600, 800, 1200, 1600, 2000));
  EXPECT_THAT(growth(2000, 4), ElementsAre(800, 1200, 1600, 2000));
  // With 2,000 IDs in other chunks the small sizes are skipped: a chunk of 6 goes to 400, not to
  // 14.
  EXPECT_EQ(id_list_chunk_size(6, 2006, 2), 400U);
}

TEST(PackedPeaks, RunsAndEscapes) {
  const auto mz_bytes = [](const std::vector<std::uint32_t>& values) {
    Peaks peaks;
    for (const std::uint32_t mz : values) peaks.push_back({mz, 1});
    const std::string packed(text_of(encode_packed_peaks(peaks)));
    // Leaves out two bytes in front and one for each peak at the end.
    return packed.substr(2, packed.size() - 2 - values.size());
  };
  EXPECT_EQ(mz_bytes({}), "\0"sv);
  EXPECT_EQ(mz_bytes({29, 30, 32}), "\x1D\1\2");
  // A byte of 255 says that more follows, so 510 is 255 + 255 + 0.
  EXPECT_EQ(mz_bytes({510}), "\xFF\xFF\0"sv);
  // Later peaks are stored as steps, in which 204 says that more follows: 205 is 204 + 1, and 204
  // itself needs a 0 after it.
  EXPECT_EQ(mz_bytes({1, 206, 207, 411}), "\1\xCC\1\1\xCC\0"sv);
  std::vector<std::uint32_t> run;
  for (std::uint32_t mz = 1; mz <= 61; ++mz) run.push_back(mz);
  EXPECT_EQ(mz_bytes(run), "\1\xCD\xF9");
}

TEST(ExactMassKeys, IsotopologuesAreRankedAroundTheMostAbundant) {
  // 79Br is 50.69 % and 81Br 49.31 %, so the three are as 51.4 : 100 : 48.6.
  const std::vector<ExactMassKey> keys = exact_mass_keys("Br2");
  // Rank 0 gives the lightest form with a percentage and offset of 0, and rank 2 gives it again in
  // its place by abundance. Offsets count from the most abundant form.
  const std::tuple<double, int, int> expected[] = {
      {157.8367, 0, 0}, {159.8346, 100, 0}, {157.8367, 51, -2}, {161.8326, 49, 2}};
  ASSERT_EQ(keys.size(), 4U);
  for (std::size_t rank = 0; rank < keys.size(); ++rank) {
    const auto [mass, percent, offset] = expected[rank];
    EXPECT_NEAR(packed_f32_to_dbl(keys[rank].mass), mass, 1e-4);
    EXPECT_EQ(std::tuple(keys[rank].rank, keys[rank].percent, keys[rank].offset),
              std::tuple(rank, percent, offset));
  }
  EXPECT_EQ(exact_mass_keys("Sn20").size(), 17U);
}

}  // namespace
}  // namespace radida::maintenance
