// The Cl/Br analysis, from isotope patterns to the host's result block.
#include <gmock/gmock.h>

#include <map>

#include "base/text.h"
#include "chem/halogens/hypothesis.h"
#include "chem/halogens/reliability.h"
#include "support/host.h"

namespace radida::chem {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum ClBrMessage;

/// Peaks two units apart.
struct PeakRun {
  std::uint32_t first_mz;
  std::vector<std::uint32_t> abundances;
};

// Runs are appended in the order given, without sorting. A run at 113 after one at 112 and 114
// therefore leaves the masses out of order in the spectrum.
OwnedSpectrum spectrum_of(const std::vector<PeakRun>& runs) {
  OwnedSpectrum spectrum;
  for (const PeakRun& run : runs) {
    for (std::uint32_t i = 0; i < run.abundances.size(); ++i) {
      spectrum->mz[spectrum->num_peaks] = run.first_mz + 2 * i;
      spectrum->abundance[spectrum->num_peaks++] = run.abundances[i];
    }
  }
  return spectrum;
}

std::vector<Cluster> clusters_of(const std::vector<PeakRun>& runs) {
  return find_clusters(Abundances(*spectrum_of(runs)));
}

TEST(HalogenPattern, FollowsTheNaturalAbundances) {
  using Peaks = decltype(HalogenPattern::peaks);
  // The strongest peak of each pattern is 1000. One chlorine has a second peak of about 0.326, so
  // two give 1 : 2 x 0.326 : 0.326 squared, close to the 1000, 651 and 105 below.
  EXPECT_EQ(halogen_pattern({1, 0}).peaks, (Peaks{1000, 326}));
  EXPECT_EQ(halogen_pattern({2, 0}).peaks, (Peaks{1000, 651, 105}));
  EXPECT_EQ(halogen_pattern({0, 1}).peaks, (Peaks{1000, 978}));
  EXPECT_EQ(halogen_pattern({0, 2}).peaks, (Peaks{511, 1000, 488}));
  EXPECT_EQ(halogen_pattern({1, 1}).peaks, (Peaks{768, 1000, 243}));
  // Eight chlorines could give nine peaks. The seventh is already down to 9, and the last two
  // would be about a thousandth or less of the strongest.
  EXPECT_EQ(halogen_pattern({8, 0}).peaks, (Peaks{334, 874, 1000, 652, 263, 67, 9}));
}

TEST(HalogenClusters, AreRunsWithoutStrongOddPeaks) {
  // A cluster holds its first mass, the mass of its strongest peak and its number of peaks. The
  // run at 170 is strongest at 172. The run at 997 also has a peak at 1001, which is not counted,
  // so its length is 2.
  EXPECT_THAT(clusters_of({{112, {999, 326}}, {170, {100, 200, 90}}, {997, {300, 100, 50}}}),
              ElementsAre(Cluster{112, 112, 2}, Cluster{170, 172, 3}, Cluster{997, 997, 2}));
  // The same pair of peaks that makes a cluster at 112 makes none at 40, 55 or 70.
  EXPECT_THAT(clusters_of({{40, {999, 326}}, {55, {999, 326}}, {70, {999, 326}}}), IsEmpty());
  // The peak of 400 at 113 lies between 112 and 114 and is strong enough to spoil the run.
  EXPECT_THAT(clusters_of({{112, {999, 326}}, {113, {400}}}), IsEmpty());
  // Neither a run that is faint as a whole (8 and 6) nor one whose second peak is tiny beside the
  // first (5 to 999) is a cluster.
  EXPECT_THAT(clusters_of({{112, {8, 6}}, {150, {999, 5}}}), IsEmpty());

  std::vector<PeakRun> many;
  // The runs start at 100, 110 and so on up to 100 + 10 x 51 = 610. Of these 52, just the last is
  // expected back.
  for (std::uint32_t i = 0; i < 52; ++i) many.push_back({100 + 10 * i, {300, 100}});
  EXPECT_THAT(clusters_of(many), ElementsAre(Cluster{610, 610, 2}));
}

TEST(HalogenHypothesis, IsScoredWithTruncatedSharesAndChecked) {
  // Tests the hypothesis on the first cluster found. The at(0) throws if there is none, so a
  // refusal below comes from the hypothesis and not from a missing cluster.
  const auto tested = [](const std::vector<PeakRun>& runs, Halogens halogens) {
    const Abundances abundances(*spectrum_of(runs));
    return test_hypothesis(abundances, find_clusters(abundances).at(0), halogens);
  };
  // 753 and 246 thousandths against the pattern's 754 and 245.
  EXPECT_EQ(tested({{112, {999, 326}}}, {1, 0}).value().score, 998);
  // The weak peak at 110 belongs to the cluster but not to the chlorine pattern, which is matched
  // from 112 on.
  EXPECT_EQ(tested({{110, {30, 999, 326}}}, {1, 0}).value().base_mz, 112);
  EXPECT_FALSE(tested({{170, {510, 999, 488}}}, {1, 0})) << "a poor match";
  // Two bromines of mass 79 weigh 158, which leaves 2 of the 160. The shape alone would fit well.
  EXPECT_FALSE(tested({{160, {510, 999, 488}}}, {0, 2})) << "nothing weighs the remaining 2";
  // Three chlorines start with two nearly equal peaks, as this run does, but also need a third of
  // about a third of their height.
  EXPECT_FALSE(tested({{200, {999, 978}}}, {3, 0})) << "the third peak is missing";
  EXPECT_FALSE(tested({{200, {999, 780, 243}}}, {1, 1})) << "the first peak must be the smaller";
  // A peak of 200 at 113 still allows a cluster, unlike the 400 in the cluster test, but it is
  // enough to refuse the hypothesis.
  EXPECT_FALSE(tested({{112, {999, 150}}, {113, {200}}}, {1, 0})) << "may be other isotopes";
}

TEST(ClBrAnalysis, CountsHalogensAndSaysWhatIsDoubtful) {
  struct Case {
    const char* what;
    std::vector<PeakRun> runs;
    Halogens halogens;
    std::vector<ClBrMessage> messages;
  };
  // This pair of runs follows the patterns of two chlorines and of two bromines, scaled to a
  // strongest peak of 999.
  const PeakRun cl2 = {146, {999, 650, 105}};
  const PeakRun br2 = {170, {510, 999, 488}};
  // The second peak is ten times the first, which no mixture of chlorine and bromine tested here
  // resembles.
  const PeakRun no_pattern = {200, {20, 200}};
  // The confirming clusters lie one halogen lower: 146 - 111 = 35 for chlorine and 190 - 111 = 79
  // for bromine. The chain goes from 117 to 82 to 47 in steps of 35. With 200 and 164 the step is
  // 36, for HCl, and that turns the answer for the same upper cluster from one bromine into three
  // chlorines.
  const Case cases[] = {
      {"no peaks", {}, {}, {}},
      {"loss of Cl confirms", {{111, {400, 130}}, cl2}, {2, 0}, {}},
      {"loss of Br confirms", {{111, {500, 163}}, {190, {767, 999, 243}}}, {1, 1}, {}},
      {"the chlorine ion confirms", {{35, {60, 20}}, {112, {999, 326}}}, {1, 0}, {}},
      {"the bromine ion confirms", {{79, {100, 98}}, {156, {999, 977}}}, {0, 1}, {}},
      {"a chain", {{47, {300, 98}}, {82, {300, 195, 32}}, {117, {999, 978, 319, 34}}}, {3, 0}, {}},
      {"Br fits best alone", {{200, {999, 978, 140}}}, {0, 1}, {Unconfirmed}},
      {"but loses HCl", {{164, {500, 325, 53}}, {200, {999, 978, 140}}}, {3, 0}, {LowScore}},
      {"faint", {{77, {999}}, {300, {30, 29}}}, {0, 1}, {SmallAbundance, Unconfirmed}},
      {"contradicted", {br2, {250, {300, 98}}}, {1, 0}, {UnexplainedCluster, Unconfirmed}},
      {"only a fragment", {cl2, no_pattern}, {}, {PeakAbove, NoHighCluster}},
      {"only a trace", {{77, {999}}, {112, {40, 13}}, no_pattern}, {}, {PossibleClusters}},
      {"only a loss", {{111, {40, 13}}, {146, {40, 26}}, no_pattern}, {}, {LowScore, PeakAbove}},
  };
  for (const Case& c : cases) {
    const ClBrAnalysis analysis = run_clbr_analysis(*spectrum_of(c.runs));
    std::vector<ClBrMessage> messages;
    // The codes are gathered in the order they were reported, and the comparison below depends on
    // that order as well.
    for (const auto& [code, text] : analysis.messages) messages.push_back(code);
    EXPECT_EQ(analysis.halogens, c.halogens) << c.what;
    EXPECT_EQ(messages, c.messages) << c.what;
  }
}

TEST(ClBrAnalysis, ReliabilityDependsOnCountsAndMessages) {
  // The third value is 0 without chlorine and the fourth is 0 without bromine. In the cases with a
  // message both are -1. A second message lowers the rest further: three chlorines go from 3 and
  // 15 to 1 and 3 when Unconfirmed joins LowScore.
  const std::pair<ClBrAnalysis, ClBrReliability> cases[] = {
      {{{0, 5}, {}}, {69, 98, 0, 93}},
      {{{7, 0}, {}}, {90, 98, 98, 0}},
      {{{2, 1}, {}}, {50, 98, 94, 58}},
      {{{2, 2}, {}}, {6, 92, 60, 46}},
      {{{0, 0}, {{LowScore, ""}}}, {98, 2, -1, -1}},
      {{{0, 1}, {{PeakAbove, ""}}}, {8, 12, -1, -1}},
      {{{1, 0}, {{UnexplainedCluster, ""}}}, {0, 0, -1, -1}},
      {{{3, 0}, {{LowScore, ""}}}, {3, 15, -1, -1}},
      {{{3, 0}, {{LowScore, ""}, {Unconfirmed, ""}}}, {1, 3, -1, -1}},
  };
  for (const auto& [analysis, reliability] : cases)
    EXPECT_EQ(reliability_of(analysis), reliability);
}

class ClBrCode : public ::testing::Test {
 protected:
  // Runs the analysis through the host interface. The result block belongs to the fixture and is
  // not cleared here, so a second call in a test starts with the results of the first.
  int analyse(const std::vector<PeakRun>& runs) {
    OwnedSpectrum query = spectrum_of(runs);
    radida_request request = host_.request();
    request.query = query.get();
    request.result_block = &block_;
    return newsearch(&request, RADIDA_ANALYSE_CL_BR);
  }

  // Keyed by code, so the order of the messages is lost and a repeated code would keep its last
  // text.
  std::map<std::uint32_t, std::string> messages() const {
    std::map<std::uint32_t, std::string> by_code;
    for (std::uint32_t i = 0; i < result_.message_count; ++i) {
      by_code[std::uint32_t{result_.message_codes[i]}] = field_text(result_.messages[i]);
    }
    return by_code;
  }

  ClBrReliability reliability() const {
    return {result_.reliability[0], result_.reliability[1], result_.reliability[2],
            result_.reliability[3]};
  }

  test::Host host_;
  radida_result_block block_{};
  const radida_cl_br_result& result_ = block_.cl_br;
};

TEST_F(ClBrCode, ReportsACleanClusterAndLeavesNoTraceOfIt) {
  EXPECT_EQ(analyse({{146, {999, 650, 105}}}), 53);
  EXPECT_EQ(std::uint32_t{result_.chlorine_count}, 2U);
  EXPECT_EQ(std::uint32_t{result_.bromine_count}, 0U);
  EXPECT_THAT(messages(), ElementsAre(::testing::Pair(
                              6, "Additional ClBr clusters were not found to confirm solution")));
  EXPECT_THAT(reliability(), ElementsAre(53, 60, -1, -1));

  // The second spectrum has no cluster. Counts, codes and texts of the first analysis are still in
  // the block and must be wiped by this call.
  EXPECT_EQ(analyse({{77, {999}}}), 0);
  EXPECT_EQ(result_.chlorine_count + result_.message_count + result_.message_codes[0], 0U);
  EXPECT_EQ(field_text(result_.messages[0]), "");
  EXPECT_THAT(reliability(), ElementsAre(99, 0, 0, 0));
}

TEST_F(ClBrCode, PutsItsValuesIntoTheMessages) {
  // The cluster at 300 is the last one and also lies above the accepted solution, so its mass or
  // abundance appears in two messages, while 170 appears as the unexplained one.
  EXPECT_EQ(analyse({{170, {510, 999, 488}}, {300, {30, 10}}}), 6);
  EXPECT_EQ(messages(),
            (std::map<std::uint32_t, std::string>{
                {0, "Unexplained cluster at m/z=170"},
                {1, "Abundance of last cluster 30 is small (<41)"},
                {4, "There is a peak (m/z=300 ab=30) above highest possible ClBr cluster"},
                {7, "A high mass cluster was not found to support Cl/Br solution"}}));

  // 847 and 152 thousandths against 754 and 245.
  analyse({{112, {999, 180}}});
  // The score is 1000 less the differences of the shares: 847 - 754 = 93 and 245 - 152 = 93, which
  // gives 814.
  EXPECT_EQ(messages().at(3), "Cl/Br Match factor (814) is too small (<850)");
}

TEST_F(ClBrCode, CopesWithUnscaledAbundances) {
  // These are the abundances 999, 650 and 105 times two million. Their sum still fits 32 bits, but
  // thousandths worked out in 32 bits would overflow.
  analyse({{146, {1'998'000'000, 1'300'000'000, 210'000'000}},
           {500, {2'000'000'000}},
           {600, {UINT32_MAX}}});
  EXPECT_EQ(std::uint32_t{result_.chlorine_count}, 2U);
  // The whole sentence would have 75 characters with this long number. The text ends after 69.
  EXPECT_EQ(messages().at(4),
            "There is a peak (m/z=500 ab=2000000000) above highest possible ClBr c");
}

}  // namespace
}  // namespace radida::chem
