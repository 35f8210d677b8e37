// From a query to key requests, and from counts to candidates.
#include <gmock/gmock.h>

#include "engine/presearch/candidate_set.h"
#include "engine/presearch/requests/reporter_windows.h"
#include "engine/presearch/requests/row_requests.h"
#include "storage/spectrum/stored_number.h"
#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida::engine {
namespace {

using enum KeyKind;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

/// The value, and the two ends of the rank window.
using Asked = std::array<int, 3>;

// Tests the two ends of a presearch without searching an index. First come the key requests that a
// query, its options and a strategy row lead to: which peaks or losses are asked for, in which
// order and with which rank windows. Then hit counters are filled by hand, and a candidate set
// takes spectra from them by falling count until a target, the room or a limit stops it. The
// helper flattens the lookups of all requests into plain numbers, and works only for rows that
// make nominal lookups.
std::vector<Asked> nominal_asked(const SpectrumRecord& query, const SearchOptions& options,
                                 const StrategyRow& row) {
  std::vector<Asked> asked;
  for (const KeyRequest& request :
       make_key_requests({query, options}, row, PrecursorForm::Tenths)) {
    for (const Lookup& lookup : request.lookups) {
      const auto& nominal = std::get<NominalLookup>(lookup);
      asked.push_back({nominal.value, nominal.ranks.low, nominal.ranks.high});
    }
  }
  return asked;
}

TEST(KeyRequests, RankWindowsFollowThePlaceOfTheKey) {
  // The expected ends fit a centre of 16 - place. With a last value of 2 the window runs from one
  // below the centre to three above: place 7 has the centre 9 and the window 8 to 12. Place 0
  // would reach 19 and is cut to 17. A last value of 0 gives a wide window that starts at 16 minus
  // the row's second number, here 16 - 14 = 2.
  EXPECT_THAT((StrategyRow{Peaks, 8, 8, 2}.rank_window(0)), FieldsAre(15, 17));
  EXPECT_THAT((StrategyRow{Peaks, 8, 8, 2}.rank_window(7)), FieldsAre(8, 12));
  EXPECT_THAT((StrategyRow{Peaks, 14, 14, 6}.rank_window(13)), FieldsAre(1, 10));
  EXPECT_THAT((StrategyRow{Peaks, 14, 14, 0}.rank_window(5)), FieldsAre(2, 17));
}

TEST(KeyRequests, NominalRowsAskForTheirStrongestFeatures) {
  // The molecular weight is 100, so the peak at 20 is a loss of 80. The equal abundances at 50 and
  // 60 are there for the ties.
  const OwnedSpectrum query =
      test::spectrum_with({{20, 999}, {50, 400}, {60, 400}, {98, 4}, {99, 300}, {100, 180}}, 100);
  struct Case {
    const char* what;
    KeyKind kind;
    SearchOptions options;
    std::vector<Asked> asked;
  };
  // Rank keys of losses are one higher than the loss, so the peak at 20 asks for 81. With a mass
  // of 50 the peak there would be a loss of 0 and is skipped. Weighted by the square of m/z, 99
  // has 2,940,300, 100 has 1,800,000 and 60 only 1,440,000. In the molecular region 300 is more
  // than 1.5 * 180, which brings the third lookup.
  const Case cases[] = {
      {"a tie goes to the heavier peak", Peaks, {}, {{20, 10, 17}, {60, 10, 17}}},
      {"by abundance x (m/z)^2", HeavyPeaks, {}, {{99, 10, 17}, {100, 10, 17}}},
      {"limits", Peaks, {.min_mz = {-21}, .max_mz = {59}}, {{50, 10, 17}}},
      {"floor", Peaks, {.min_abundance = {400.6, true}}, {{20, 10, 17}}},
      {"a relative floor is none",
       Peaks,
       {.relative_floor = true, .min_abundance = {500}},
       {{20, 10, 17}, {60, 10, 17}}},
      {"a tie goes to the smaller loss", Losses, {}, {{81, 10, 17}, {41, 10, 17}}},
      {"no loss of 0", Losses, {.search_mass = 50}, {{31, 10, 17}}},
      {"the precursor as base peak",
       Peaks,
       {.letter = SearchLetter::MsmsInEi, .search_mass = 98},
       {{98, 10, 17}, {20, 10, 17}}},
      {"99 outweighs 100 by more than half",
       MolecularRegion,
       {},
       {{99, 14, 17}, {100, 14, 17}, {99, 6, 100}}},
      {"each peak with its loss",
       PeaksAndLosses,
       {.search_mass = 60},
       {{20, 10, 17}, {41, 10, 17}, {50, 10, 17}, {11, 10, 17}}},
  };
  for (const Case& c : cases) {
    // The row asks for two features, and its last 0 gives both the window 10 to 17, whatever their
    // place.
    EXPECT_EQ(nominal_asked(*query, c.options, {c.kind, 2, 6, 0}), c.asked) << c.what;
  }
  // Without a molecular weight there is nothing to subtract a peak from, so a row of losses asks
  // for nothing.
  EXPECT_THAT(nominal_asked(*test::spectrum_with({{20, 999}}), {}, {Losses, 2, 6, 0}), IsEmpty());
}

TEST(KeyRequests, ThePrefilterSilencesThePrecursorInACopy) {
  const OwnedSpectrum query = test::make_spectrum(
      {.peaks = {{121, 10}, {122, 20}, {123, 999}, {125, 30}},
       .accurate_peaks = {"121.0\t10", "122.9\t20", "123.4\t999.123456789", "125.0\t30"}});
  // The precursor is 123.45 and its tolerance 0.50, so the accurate window is 122.95 to 123.95.
  SearchOptions options{.letter = SearchLetter::Msms,
                        .min_abundance = {1},
                        .msms = {.precursor_tolerance = {50},
                                 .product_tolerance = {30},
                                 .precursor_mz = 12345,
                                 .exclude_precursor = true}};
  const StrategyRow row{PrecursorPeaks, 8, 8, 0};
  // Both 122 and 123 are gone from the nominal peaks.
  EXPECT_THAT(nominal_asked(*query, options, row),
              ElementsAre(Asked{125, 8, 17}, Asked{121, 8, 17}));
  // Accurate peaks are judged by their own mass: 122.9 is 0.55 away and keeps its abundance. The
  // silenced peak stays in the list with an abundance of 0, so the positions of the others do not
  // shift.
  EXPECT_THAT(PresearchQuery(*query, options).accurate,
              ElementsAre(FieldsAre(121.0, 10), FieldsAre(122.9, 20), FieldsAre(123.4, 0),
                          FieldsAre(125.0, 30)));
  // As ppm the same 50 means 0.5 ppm, a window of less than 0.0001, and only the nominal peak 123
  // is lost.
  options.msms.precursor_tolerance.in_ppm = true;
  EXPECT_EQ(nominal_asked(*query, options, row).size(), 3U);
  options.letter = SearchLetter::Similarity;
  // Other kinds of search silence nothing. That all four peaks are still there also shows that the
  // earlier calls left the caller's spectrum alone.
  EXPECT_EQ(nominal_asked(*query, options, row).size(), 4U);
}

TEST(KeyRequests, HeavyAccuratePeaksLeaveOutReporterIonsAndThePrecursor) {
  // The outermost limits are tested to the fourth decimal. 122.0 lies between them and is still no
  // reporter ion, so the region is not one continuous window.
  for (const double mz : {113.1039, 127.128, 131.1424}) {
    EXPECT_TRUE(in_reporter_window(dbl_to_packed_f32(mz))) << mz;
  }
  for (const double mz : {113.1038, 122.0, 131.1425}) {
    EXPECT_FALSE(in_reporter_window(dbl_to_packed_f32(mz))) << mz;
  }

  const OwnedSpectrum query = test::make_spectrum(
      {.precursor = 300.0, .accurate_peaks = {"127.128\t999", "200.0\t100", "301.0\t500"}});
  const SearchOptions options{.letter = SearchLetter::Msms, .msms = {.product_tolerance = {25}}};
  const std::vector<KeyRequest> requests =
      make_key_requests({*query, options}, {HeavyAccuratePeaks, 8, 8, 7});
  // Of three peaks only 200.0 is asked for: 127.128 is a reporter ion, and 301.0 lies one above
  // the precursor.
  ASSERT_EQ(requests.size(), 1U);
  const auto& lookup = std::get<AccurateLookup>(requests[0].lookups.at(0));
  // The tolerance of 0.25 gives 199.75 to 200.25, and the packed range is one step wider at both
  // ends.
  EXPECT_THAT(lookup.scanned.narrow,
              FieldsAre(dbl_to_packed_f32(199.75) - 1, dbl_to_packed_f32(200.25) + 1));
  // In second place the low end is 9. In first place it would be 10, and 8 if the reporter ion
  // held a place too.
  EXPECT_THAT(lookup.ranks, FieldsAre(9, 17)) << "the precursor's isotope keeps the first place";
}

class CandidateChoice : public testing::Test {
 protected:
  /// Pairs of a count and how many spectra have it. IDs are given out from 1.
  void count(const std::vector<std::pair<int, int>>& groups) {
    host.libraries().select(std::array{0});
    // Setting up again clears the counts of an earlier call, so one fixture serves many cases. The
    // library's only spectrum has the ID 9000, which leaves room for the largest group of 8,000.
    ASSERT_TRUE(counters.set_up(host.libraries()));
    counters.begin_request(Counting::EachFind);
    std::uint16_t next = 1;
    for (const auto& [times, spectra] : groups) {
      std::vector<std::uint16_t> ids(spectra);
      for (std::uint16_t& id : ids) id = next++;
      // Under EachFind, adding the same IDs again raises their counts by one each time.
      for (int i = 0; i < times; ++i) counters.add(0, 0, ids);
    }
  }

  test::TempFolder temp;
  test::Host host{{test::write_library(temp / "lib", LibraryKind::User, {{.id = 9000}})}};
  HitCounters counters;
};

TEST_F(CandidateChoice, TakesWholeCountsDownToTheTarget) {
  using enum RowDemand::Extra;
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> groups;
    std::size_t room;
    RowDemand demand;
    std::size_t taken;
  };
  // Spectra with equal counts are taken together or not at all, apart from the set's own limit. In
  // the first case 30 are below the target of 50, so the next 300 join and the last 5 do not. A
  // further group is refused if it makes the total too large, as 30 + 1970 does, but the best
  // group may be larger than that. Counts of 20 and 15 are one group, because counters stop at 15.
  const Case cases[] = {
      {"past the target", {{8, 30}, {7, 300}, {6, 5}}, 6000, {50}, 330},
      {"exactly the target", {{8, 50}, {7, 300}}, 6000, {50}, 50},
      {"too many", {{8, 30}, {5, 1970}}, 6000, {50}, 30},
      {"too many, but the best", {{3, 2500}}, 6000, {50}, 2500},
      {"no room", {{8, 30}, {7, 300}}, 329, {50}, 30},
      {"no room at all", {{8, 30}, {7, 300}}, 29, {50}, 0},
      {"one count more", {{5, 60}, {4, 100}, {3, 9}}, 160, {50, IfAllFit}, 160},
      {"no room for one more", {{5, 60}, {4, 100}}, 159, {50, IfAllFit}, 60},
      {"single finds", {{2, 3}, {1, 9}}, 6000, {50, None, 2}, 3},
      {"counts stop at 15", {{20, 60}, {15, 10}, {14, 5}}, 6000, {50}, 70},
      {"the set's own limit", {{1, 8000}}, 9000, {50}, 7501},
  };
  for (const Case& c : cases) {
    count(c.groups);
    CandidateSet set(c.room);
    set.add_best(counters, c.demand);
    EXPECT_EQ(set.candidates().size(), c.taken) << c.what;
    // Only the case that runs into the set's limit of 7,501 reports a cut; a lack of room does
    // not.
    EXPECT_EQ(set.cut(), c.taken == 7501) << c.what;
  }
}

TEST_F(CandidateChoice, TheLastHybridRowDoesNotCountKnownCandidatesAgainstTheRoom) {
  for (const auto& [room, taken] : {std::pair{160U, 160U}, {159U, 60U}}) {
    CandidateSet set(room);
    // IDs start from 1 in both calls, so these 60 spectra are the first 60 of the second count as
    // well.
    count({{5, 60}});
    set.add_best(counters, {50});
    count({{5, 60}, {4, 100}});
    // The set holds 60, and 100 of the 160 spectra are new, so a room of 160 is just enough.
    // Counting the known ones again would need 220.
    set.add_best(counters, {50, RowDemand::Extra::IfNewOnesFit});
    EXPECT_EQ(set.candidates().size(), taken);
  }
}

}  // namespace
}  // namespace radida::engine
