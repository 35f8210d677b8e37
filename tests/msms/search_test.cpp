// MS/MS searches of a user library, through the exports.
#include <gmock/gmock.h>

#include "msms/fixtures.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::FloatNear;

constexpr double kMethylene = 14.0157;

Msms compound(std::string name, double precursor) {
  return {.peaks = {{65.0386, 120},
                    {91.0542, 999},
                    {119.0491, 300},
                    {147.0441, 60},
                    {182.0964, 450},
                    {210.0913, 700},
                    {255.1016, 200},
                    {283.0965, 80}},
          .precursor = precursor,
          .name = std::move(name)};
}

/// The precursor and the upper four fragments carry one more CH2.
Msms homologue() {
  Msms spectrum = compound("Homologue", 400.0 + kMethylene);
  for (std::size_t i = 4; i < spectrum.peaks.size(); ++i) spectrum.peaks[i].mz += kMethylene;
  return spectrum;
}

class MsmsLibrary : public testing::Test {
 protected:
  MsmsLibrary() {
    EXPECT_EQ(host.open({create_user_library(folder / "msms")}), RADIDA_OK);
    for (const Msms& spectrum : {compound("15 ppm off", 400.006), compound("25 ppm off", 400.010),
                                 homologue(), library_peptide()}) {
      add_spectrum(host, 0, spectrum.fields());
    }
  }

  /// Within 20 ppm for precursors and 0.01 m/z for fragments.
  static void set_tolerances(SearchCall& call) {
    radida_search_options& options = call.request.options;
    options.msms_flags = RADIDA_ANNOTATION_OFF | RADIDA_PRECURSOR_PPM;
    options.precursor_tolerance = 2000;
    options.product_tolerance = 1;
  }

  TempFolder folder;
  Host host;
};

TEST_F(MsmsLibrary, FindsOnlyPrecursorsWithinTheWindow) {
  for (const bool aligned : {false, true}) {
    SearchCall call(host, 'E', compound("Query", 400.0).record());
    set_tolerances(call);
    call.request.options.dynamic_programming = aligned ? 1 : 0;
    call.request.options.precursor_mode = RADIDA_PRECURSOR_WINDOW;
    ASSERT_EQ(call.run(RADIDA_PRESEARCH), RADIDA_OK);
    ASSERT_EQ(call.run(RADIDA_COMPARE), RADIDA_OK);
    EXPECT_THAT(call.names(), ElementsAre("15 ppm off"));

    call.request.options.precursor_mode |= RADIDA_PRECURSOR_ONE_PASS;
    ASSERT_EQ(call.run_one_pass(), RADIDA_OK);
    EXPECT_THAT(call.names(), ElementsAre("15 ppm off"));
    EXPECT_GE(call.scores[0], 999);
  }
}

TEST_F(MsmsLibrary, HybridSearchMatchesShiftedFragmentsAsTheComparisonOfTwoDoes) {
  Msms query = compound("Query", 400.0);
  query.peaks[2].intensity = 30;
  SearchCall call(host, 'E', query.record());
  set_tolerances(call);
  call.request.options.pass_options = RADIDA_SECOND_PASS;
  call.request.options.col_delta_mass = call.request.options.col_matched_peaks = 1;
  ASSERT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), RADIDA_OK);
  ASSERT_EQ(call.run_one_pass(), RADIDA_OK);
  const std::vector<std::string> names = call.names();
  ASSERT_THAT(names, Contains("Homologue"));
  const auto place = std::ranges::find(names, "Homologue") - names.begin();
  EXPECT_EQ(call.column("NumMP").at(place), 8);
  EXPECT_EQ(call.column("o.NumMP").at(place), 4);
  EXPECT_NEAR(call.column("DeltaMass").at(place), -kMethylene, 1e-4);

  const std::vector<std::int32_t> scores = call.filled(call.scores);
  OwnedSpectrum library(kAllBuffers);
  call.request.spectrum = library.get();
  for (std::size_t hit = 0; const Locator locator : call.filled(call.locators)) {
    ASSERT_EQ(host.read(locator, *library), RADIDA_OK);
    ASSERT_EQ(call.run(RADIDA_COMPARE_TWO), RADIDA_OK);
    EXPECT_EQ(call.scores[0], scores[hit++]);
  }
}

TEST_F(MsmsLibrary, PeptideSearchGivesTheEvalue) {
  SearchCall call(host, 'E', query_peptide().record());
  set_tolerances(call);
  call.request.options.msms_flags = RADIDA_PEPTIDE_FILTER;
  call.request.options.evalue_scoring = call.request.options.col_evalue = 1;
  ASSERT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), RADIDA_OK);
  ASSERT_EQ(call.run(RADIDA_COMPARE, all_spectra(host)), RADIDA_OK);
  EXPECT_THAT(call.names(), ElementsAre("PEPTIDEK/2"));
  EXPECT_EQ(call.scores[0], 905);
  EXPECT_THAT(call.column("E-Omssa"), ElementsAre(FloatNear(-8.567F, 0.01F)));
}

}  // namespace
}  // namespace radida::test
