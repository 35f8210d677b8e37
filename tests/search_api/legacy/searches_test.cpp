// Spectrum searches through the legacy entry.
#include <gmock/gmock.h>

#include "base/text.h"
#include "search_api/legacy/legacy_host.h"
#include "support/hits.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

using testing::ElementsAre;

// Runs the same searches through the legacy entry and through the newer search codes on one shared
// library, and expects the same hits. SetUp writes six isomers and an ion through host, then opens
// the library for the legacy entry and loads the peaks of Isomer 2 as the query. Ids follow the
// order of adding, so Isomer n has id n + 1 and the ion has id 7. The helpers ids and
// match_factors read the shared hit arrays up to hits.count, so they describe the latest search.
class LegacySearches : public LegacyHost {
 protected:
  void SetUp() override {
    const LibraryFolder library = create_user_library(folder / "own");
    ASSERT_EQ(host.open({library}), 0);
    for (std::uint32_t n = 0; n < 6; ++n) {
      add_spectrum(host, 0,
                   {.name = "Isomer " + std::to_string(n), .peaks = peaks(n), .mw = 100 + n});
    }
    add_spectrum(host, 0,
                 {.name = "Ion",
                  .peaks = {{200, 500}, {250, 999}},
                  .precursor = 300.1,
                  .accurate_peaks = {"200.05\t500", "250.07\t999"}});
    // Opened for the legacy entry after the last spectrum has been added, so that its searches see
    // all seven.
    ASSERT_EQ(open({library}), 0);
    for (const auto [mz, abundance] : peaks(2)) {
      query.mz[query.num_peaks] = mz;
      query.abundance[query.num_peaks] = abundance;
      query.num_peaks += 1;
    }
  }

  // A growing n raises the peak at 57 and lowers the one at 71, so the isomers differ in a graded
  // way; the last peak sits at the molecular weight. The arithmetic is unsigned: 400 - 60 * n
  // would wrap from n = 7 on.
  static std::vector<NominalPeak> peaks(std::uint32_t n) {
    return {{41, 300},          {43, 999}, {57, 100 + 150 * n},
            {71, 400 - 60 * n}, {85, 200}, {100 + n, 50}};
  }

  std::vector<std::uint32_t> ids() const { return ids_of(host, {locators, hits.count}); }
  std::vector<std::int32_t> match_factors() const { return {scores, scores + hits.count}; }
};

TEST_F(LegacySearches, AgreeWithEachOtherAndWithTheSearchCodes) {
  for (const auto& [legacy_letter, letter] : {std::pair{'I', 'N'}, {'Q', 'Q'}, {'S', 'S'}}) {
    SearchCall direct(host, letter, spectrum_with(peaks(2)));
    ASSERT_EQ(direct.run(RADIDA_PRESEARCH), 0);
    ASSERT_EQ(direct.run(RADIDA_COMPARE), 0);
    std::vector<std::int32_t> expected = direct.filled(direct.scores);
    // The perfect match scores 1000 in the newer codes and 999 in the legacy entry. The exchange
    // checks the old value and puts the expected one in its place; at() fails the test if there is
    // no hit.
    ASSERT_EQ(std::exchange(expected.at(0), 999), 1000);

    options.flags = legacy_letter;
    ASSERT_EQ(run(RADIDA_OP_PRESEARCH), 0);
    ASSERT_EQ(run(RADIDA_OP_COMPARE), 0);
    EXPECT_EQ(ids(), direct.ids());
    EXPECT_EQ(match_factors(), expected);

    ASSERT_EQ(run(RADIDA_OP_ONE_PASS_SEARCH), 0);
    // Narrows the comparison to as many hits as the two-step search gave, because the helpers read
    // hits.count and further hits of the one-pass search would look like a difference.
    hits.count = static_cast<std::uint32_t>(expected.size());
    EXPECT_EQ(ids(), direct.ids());
    EXPECT_EQ(match_factors(), expected);
  }
}

TEST_F(LegacySearches, ByWeightAgreeWithTheSearchCodes) {
  // 102 is the weight of Isomer 2, whose peaks are the query. The weight is given in both the
  // record and the options.
  record.mw = options.search_mass = 102;
  for (const char letter : {'H', 'L', 'M'}) {
    SearchCall direct(host, letter, spectrum_with(peaks(2), 102));
    direct.request.options.search_mass = 102;
    direct.request.options.dynamic_programming = letter == 'H' ? 1 : 0;
    ASSERT_EQ(direct.run_one_pass(), 0);
    // At least two hits are needed because the second score is compared below. The first may be
    // the perfect match, which the two interfaces put at 999 and 1000.
    ASSERT_GE(+direct.request.count, 2) << letter;

    options.flags = letter;
    ASSERT_EQ(run(RADIDA_OP_ONE_PASS_SEARCH), 0);
    EXPECT_EQ(ids(), direct.ids()) << letter;
    EXPECT_EQ(scores[1], direct.scores[1]) << letter;
  }
  // The search letter and the flags share one word. Assigning the whole block also clears the
  // options of the loop above.
  options = {.flags = 'M' | RADIDA_FLAG_EXCLUDE_PRECURSOR, .search_mass = 1};
  record.mw = 0;
  EXPECT_EQ(run(RADIDA_OP_PRESEARCH), -102) << "nothing tells where the precursor is";
}

TEST_F(LegacySearches, ApplyConstraintsWithUnsetBounds) {
  radida_constraints constraints{.min_mw = 104, .max_mw = RADIDA_BOUND_NOT_SET, .name = "isomer"};
  io.constraints = &constraints;
  ASSERT_EQ(run(RADIDA_OP_SET_LEVEL, "2.0"), 0);
  ASSERT_EQ(run(RADIDA_OP_ONE_PASS_SEARCH), 0);
  // The isomers with weights 104 and 105 have ids 5 and 6. The unset upper bound must not act as a
  // limit, and the name matches regardless of case.
  EXPECT_THAT(ids(), ElementsAre(5, 6));
  // The constraints belong to the host, so its spelling has to survive the search.
  EXPECT_STREQ(constraints.name, "isomer");
}

TEST_F(LegacySearches, PassAccuratePeaksAndReturnColumns) {
  char peak_text[] =
      "200.05\t500\0"
      "250.07\t999\0";
  // "200.05", a tab, "500" and the terminator make 11 bytes, so the second text starts there.
  char* lines[] = {peak_text, peak_text + 11};
  query = {.num_peaks = 2,
           .mz = {200, 250},
           .abundance = {500, 999},
           .peak_lines_count = 2,
           .peak_lines = lines,
           .peak_lines_capacity = 2,
           .peak_text = peak_text,
           .peak_text_size = sizeof peak_text};
  options = {.flags = 'E' | RADIDA_FLAG_ANNOTATION_OFF,
             .precursor_tolerance = 2,
             .product_tolerance = 1,
             .precursor_mz = radida_dbl_to_f32(300.11),
             .col_matched_peaks = 1};
  float matched[kRoom]{};
  // Asking for matched peaks as column 1 puts them in the first array, one value per hit.
  hits.column_arrays[0] = matched;
  ASSERT_EQ(run(RADIDA_OP_ONE_PASS_SEARCH), 0);
  EXPECT_THAT(ids(), ElementsAre(7));
  EXPECT_STREQ(hits.column_names[0], "NumMP");
  EXPECT_EQ(matched[0], 2.0F);

  // The ion's precursor is 300.1. A distance of 0.01 is within the tolerance of 2, and 0.03 is
  // not.
  options.precursor_mz = radida_dbl_to_f32(300.13);
  run(RADIDA_OP_ONE_PASS_SEARCH);
  EXPECT_THAT(ids(), ElementsAre());
}

TEST_F(LegacySearches, CollectTheHostsOwnKeyRequests) {
  ASSERT_EQ(run(RADIDA_OP_BEGIN_KEY_REQUESTS), 0);
  // Here low is the m/z, high the least abundance in percent and the bound the greatest. The peak
  // at 57 has about 10, 25, 40, 55, 70 and 85 percent in the six isomers, so three reach 50.
  range = {.low = 57, .high = 50, .bounds = {100}};
  ASSERT_EQ(run(RADIDA_OP_ADD_KEY_REQUEST), 0);
  EXPECT_EQ(+range.hit_sum, 3U);
  range.low = 71;
  range.high = 15;
  ASSERT_EQ(run(RADIDA_OP_ADD_KEY_REQUEST), 0);
  // A spectrum must meet both requests. At 71 the isomers 0 to 4 reach 15 percent, and together
  // with 3 to 5 from the first request that leaves 3 and 4.
  range.min_requests = 2;
  ASSERT_EQ(run(RADIDA_OP_COLLECT_KEY_REQUESTS), 0);
  ASSERT_EQ(+hits.count, 2U);
  io.locator = locators[0];
  ASSERT_EQ(run(RADIDA_OP_READ_SPECTRUM), 0);
  EXPECT_STREQ(record.name, "Isomer 3");
}

TEST_F(LegacySearches, RequestAccuratePeaksFromABuiltIndex) {
  ASSERT_EQ(run(RADIDA_OP_BUILD_ACCURATE_MZ_INDEX), 0);
  // Both requests below go into this one collection. The second reports 0 after the first reported
  // 1, so hit_sum belongs to a request and is not a running total.
  ASSERT_EQ(run(RADIDA_OP_BEGIN_KEY_REQUESTS), 0);
  constexpr std::uint32_t kAccuratePeak = 6;
  // The peak at 200.05 has half the height of the base peak. The bounds may come in either order.
  for (const auto& [least, found] : {std::pair<std::int16_t, std::uint32_t>{40, 1}, {60, 0}}) {
    range = {.low = radida_dbl_to_f32(200.04),
             .high = radida_dbl_to_f32(200.06),
             .bounds = {.ranks = {100, least}},
             .kind = kAccuratePeak};
    ASSERT_EQ(run(RADIDA_OP_ADD_KEY_REQUEST), 0);
    EXPECT_EQ(+range.hit_sum, found);
  }
}

TEST_F(LegacySearches, EstimateFromTheHits) {
  radida_result_block results{};
  io.result_block = &results;
  ASSERT_EQ(run(RADIDA_OP_ONE_PASS_SEARCH), 0);
  // Works on the hits that the search has just left. The query is Isomer 2, so the estimate is 100
  // + 2.
  ASSERT_EQ(run(RADIDA_OP_ESTIMATE_WEIGHT), 0);
  EXPECT_EQ(+results.weights[0], 102);
  EXPECT_EQ(run(RADIDA_OP_ESTIMATE_SUBSTRUCTURES), -1) << "there is no model";

  // Two chlorine atoms, each with about 0.32 of the heavy isotope per light one, give 2 * 0.32 =
  // 0.64 at M+2 and 0.32 * 0.32 = 0.10 at M+4, which are these heights.
  query = {.num_peaks = 3, .mz = {146, 148, 150}, .abundance = {999, 639, 102}};
  ASSERT_EQ(run(RADIDA_OP_ANALYSE_CL_BR), 0);
  EXPECT_EQ(+results.cl_br.chlorine_count, 2U);
}

}  // namespace
}  // namespace radida::test
