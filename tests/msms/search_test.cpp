// MS/MS searches of a user library, through the exports.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "msms/fixtures.h"
#include "storage/spectrum/stored_number.h"
#include "support/peak_indexes.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

// The mass of CH2 from 12 for carbon and 2 x 1.00783 for hydrogen, so shifted peaks need accurate
// m/z values.
constexpr double kMethylene = 14.0157;

// The base peak is 91.0542, among the four lowest that homologue() leaves in place. The weight is
// the whole part of the precursor less one: 399 for 400.006 and 413 for 414.0157.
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
          .name = std::move(name),
          .mw = static_cast<std::uint32_t>(precursor) - 1};
}

/// The precursor and the upper four fragments carry one more CH2.
Msms homologue() {
  // Passing the shifted precursor through compound() moves the whole-number weight as well, from
  // 399 to 413, which the 'H' search needs.
  Msms spectrum = compound("Homologue", 400.0 + kMethylene);
  // Index 4 is the peak at 182.0964. Half of the eight fragments therefore match a plain compound
  // directly and the other half after a shift.
  for (std::size_t i = 4; i < spectrum.peaks.size(); ++i) spectrum.peaks[i].mz += kMethylene;
  return spectrum;
}

/// Within 20 ppm for precursors and 0.01 m/z for fragments.
void set_tolerances(radida_search_options& options) {
  // The flags are assigned outright, so a test that wants others has to set them after this call.
  // With the ppm flag, 2000 stands for 20 ppm, that is, hundredths of a ppm.
  options.msms_flags = RADIDA_ANNOTATION_OFF | RADIDA_PRECURSOR_PPM;
  options.precursor_tolerance = 2000;
  options.product_tolerance = 1;
}

// The order matters: the indexed library numbers these spectra from 1, and its index entries refer
// to the homologue as 3 and the peptide as 4. Against a precursor of 400.0, an excess of 0.006 is
// 15 ppm and one of 0.010 is 25 ppm.
std::vector<Msms> library_spectra() {
  return {compound("15 ppm off", 400.006), compound("25 ppm off", 400.010), homologue(),
          library_peptide()};
}

/// With the accurate indexes that a presearch for shifted peaks needs. They list the base peaks.
LibraryFolder write_indexed_library(const std::string& folder) {
  LibraryWriter writer(folder, LibraryKind::User);
  for (std::uint32_t id = 1; const Msms& spectrum : library_spectra()) {
    const NewSpectrum fields = spectrum.fields();
    writer.add({.id = id++,
                .name = fields.name,
                .peaks = fields.peaks,
                .precursor_mz = dbl_to_packed_f32(fields.precursor),
                .peak_text = fmt::format("{}\n", fmt::join(fields.accurate_peaks, "\n"))});
  }
  // The first three spectra share 91.0542 because the homologue's base peak is not shifted.
  for (const FileKind index : {FileKind::PeakEm0Index, FileKind::PeakEm2Index}) {
    write_accurate(writer, index, {{1, 91.0542}, {2, 91.0542}, {3, 91.0542}, {4, 391.182}});
  }
  // The homologue's entry is computed from the plain compound's numbers. Precursor and fragment
  // both carry the CH2, so the loss is the same: 414.0157 - 224.1070 = 400.0 - 210.0913 =
  // 189.9087.
  write_accurate(writer, FileKind::LossEm0Index,
                 {{.id = 3, .mass = 400.0 - 210.0913, .rank = 15, .word = charge_word(1, 1)}},
                 AccurateLayout::ChargeLosses);
  return writer.finish();
}

/// Only the mzbin record has the accurate peaks and their labels.
LibraryFolder write_mzbin_library(const std::string& folder, const Msms& spectrum) {
  const StoredMzbin mzbin = spectrum.mzbin(MzbinLayout::Annotated);
  LibraryWriter writer(folder, LibraryKind::User);
  // The name and precursor come from the mzbin form, which keeps the two records of the spectrum
  // in agreement.
  writer.add(
      {.name = mzbin.name, .peaks = spectrum.fields().peaks, .precursor_mz = mzbin.precursor_mz});
  writer.add_mzbin(mzbin);
  std::vector<IndexEntry> entries;
  // Each entry refers to spectrum 1, as the library holds a single one. A second spectrum would
  // need its own number here.
  for (const Peak& peak : spectrum.peaks) entries.push_back({1, peak.mz, 16, spectrum.precursor});
  write_peak_pm0(writer, 2, entries);
  return writer.finish();
}

struct Route {
  const char* name;
  bool in_one_pass;
  bool aligned;

  // PrintToStringParamName builds the test names from this output, so a route's name has to be
  // unique and made of letters, digits or underscores.
  friend void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }
};

class MsmsLibrary : public testing::TestWithParam<Route> {
 protected:
  MsmsLibrary() {
    // A constructor cannot use ASSERT_EQ, which returns from the enclosing function, so a failure
    // here does not stop the test body.
    EXPECT_EQ(host.open({library_folder}), RADIDA_OK);
    for (const Msms& spectrum : library_spectra()) add_spectrum(host, 0, spectrum.fields());
  }

  // Runs the request along the route of the current parameter. The options must be complete
  // beforehand, since the columns are chosen from them first. A failed assertion leaves this
  // helper alone, and the calling test carries on.
  static void search(SearchCall& call) {
    radida_search_options& options = call.request.options;
    options.dynamic_programming = GetParam().aligned ? 1 : 0;
    ASSERT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), RADIDA_OK);
    if (GetParam().in_one_pass) {
      // The flag qualifies an existing precursor mode. Hybrid searches leave the mode at zero and
      // must keep it so. The change stays in the request for later runs.
      if (options.precursor_mode != 0) options.precursor_mode |= RADIDA_PRECURSOR_ONE_PASS;
      ASSERT_EQ(call.run_one_pass(), RADIDA_OK);
    } else {
      ASSERT_EQ(call.run(RADIDA_PRESEARCH), RADIDA_OK);
      ASSERT_EQ(call.run(RADIDA_COMPARE), RADIDA_OK);
    }
  }

  // Names and column values run in parallel, so the position of the name selects the value. Of
  // hits with equal names the first is taken, and an absent name gives the index one past the last
  // name.
  static float value_of(const SearchCall& call, std::string_view hit, std::string_view column) {
    const std::vector<std::string> names = call.names();
    return call.column(column).at(std::ranges::find(names, hit) - names.begin());
  }

  /// A comparison of two starts afresh, while the search has carried its memory from hit to hit.
  void expect_each_hit_as_compared_alone(SearchCall& call) const {
    // Copies are taken first because each comparison of two writes its result to element 0 of the
    // same arrays.
    const std::vector<std::int32_t> scores = call.filled(call.scores);
    const std::vector<std::int32_t> reverse_scores = call.filled(call.reverse_scores);
    OwnedSpectrum library(kAllBuffers);
    call.request.spectrum = library.get();
    for (std::size_t hit = 0; const Locator locator : call.filled(call.locators)) {
      // Each read refills the one spectrum that the request already points to.
      ASSERT_EQ(host.read(locator, *library), RADIDA_OK);
      ASSERT_EQ(call.run(RADIDA_COMPARE_TWO), RADIDA_OK);
      EXPECT_EQ(call.scores[0], scores[hit]);
      // The index advances here, after both scores of the hit have been checked, so this line has
      // to stay last.
      EXPECT_EQ(call.reverse_scores[0], reverse_scores[hit++]);
    }
  }

  // Members are initialised in this order and destroyed in reverse: the library needs the folder's
  // path, and the host goes before the files it has open.
  TempFolder folder;
  LibraryFolder library_folder = create_user_library(folder / "msms");
  Host host;
};

INSTANTIATE_TEST_SUITE_P(, MsmsLibrary,
                         testing::Values(Route{"PresearchGreedy", false, false},
                                         Route{"PresearchAligned", false, true},
                                         Route{"OnePassGreedy", true, false},
                                         Route{"OnePassAligned", true, true}),
                         testing::PrintToStringParamName());

TEST_P(MsmsLibrary, FindsOnlyPrecursorsWithinTheWindow) {
  SearchCall call(host, 'E', compound("Query", 400.0).record());
  set_tolerances(call.request.options);
  call.request.options.precursor_mode = RADIDA_PRECURSOR_WINDOW;
  search(call);
  EXPECT_THAT(call.names(), ElementsAre("15 ppm off"));
  EXPECT_GE(call.scores[0], 999);
  expect_each_hit_as_compared_alone(call);
  EXPECT_EQ(call.probabilities[0], INT32_MAX) << "the odds of a perfect match saturate";
}

TEST_P(MsmsLibrary, HybridSearchesMatchShiftedFragments) {
  Msms query = compound("Query", 400.0);
  query.peaks[2].intensity = 30;
  // The mass differences are query minus library. 'E' takes them from the precursors, 400 -
  // 414.0157, and 'H' from the whole-number weights, 399 - 413 = -14.
  const struct {
    char letter;
    LibraryFolder library;
    double delta_mass;
  } searches[] = {{'E', write_indexed_library(folder / "indexed"), -kMethylene},
                  {'H', library_folder, -14.0}};
  for (const auto& [letter, library, delta_mass] : searches) {
    SCOPED_TRACE(letter);
    ASSERT_EQ(host.open({library}), RADIDA_OK);
    SearchCall call(host, letter, query.record());
    set_tolerances(call.request.options);
    // 'E' needs the second pass to match shifted peaks, while 'H' does so without being asked.
    call.request.options.pass_options = letter == 'E' ? RADIDA_SECOND_PASS : 0;
    call.request.options.col_delta_mass = call.request.options.col_matched_peaks = 1;
    search(call);
    // Four fragments match in place and four after the shift. The "o." column counts the matches
    // without a shift.
    EXPECT_EQ(value_of(call, "Homologue", "NumMP"), 8);
    EXPECT_EQ(value_of(call, "Homologue", "o.NumMP"), 4);
    EXPECT_NEAR(value_of(call, "Homologue", "DeltaMass"), delta_mass, 1e-4);
    expect_each_hit_as_compared_alone(call);
  }
}

TEST_P(MsmsLibrary, APeptideScoresAlikeAsTextAndAsAnMzbinRecord) {
  ASSERT_EQ(host.open({library_folder, write_mzbin_library(folder / "mzbin", library_peptide())}),
            RADIDA_OK);
  SearchCall call(host, 'E', query_peptide().record());
  set_tolerances(call.request.options);
  // This replaces the flags from set_tolerances() and has to follow it. The ppm flag is repeated
  // to keep the tolerance relative.
  call.request.options.msms_flags = RADIDA_PEPTIDE_FILTER | RADIDA_PRECURSOR_PPM;
  call.request.options.precursor_mode = RADIDA_PRECURSOR_WINDOW;
  call.request.options.evalue_scoring = call.request.options.col_evalue = 1;
  search(call);
  EXPECT_THAT(call.names(), ElementsAre("PEPTIDEK/2", "PEPTIDEK/2"));
  EXPECT_THAT(call.filled(call.scores), ElementsAre(905, 905));
  // Six hits where 1.2 x 8 x 15 / 927 are expected, with a rank sum one deviation low.
  const auto by_hand = FloatNear(-8.567F, 0.01F);
  // The mean is 144 / 927 = 0.1553, and the Poisson chance of six or more is then 1.71e-8. Times
  // 0.1587, the normal tail below one deviation, this is 2.71e-9, with a base-10 logarithm of
  // -8.567.
  EXPECT_THAT(call.column("E-Omssa"), ElementsAre(by_hand, by_hand));
}

TEST(MsmsComparison, TellsTheHostHowASharedPeakWasDivided) {
  const Host host;
  // Precursor and weight both differ from the library's by 14, so either letter finds the same
  // shift. The library's peak at 100 then fits the query's 100 and 114, which divide its 800 as
  // 100 to 300.
  const Msms query{.peaks = {{100, 100}, {114, 300}, {300, 400}}, .precursor = 514, .mw = 514};
  OwnedSpectrum library =
      Msms{.peaks = {{100, 800}, {300, 200}}, .precursor = 500, .mw = 500}.record();
  // With 200 and 600 in the two bins, the cosine is 848.53 / sqrt(800 x 1000), or the root of 0.9.
  for (const auto& [letter, score] : {std::pair{'E', 948}, std::pair{'H', 900}}) {
    SearchCall call(host, letter, query.record());
    set_tolerances(call.request.options);
    call.request.options.pass_options = RADIDA_SECOND_PASS;
    PeakList list(10);
    call.request.spectrum = library.get();
    call.request.library_values = list.get();
    ASSERT_EQ(call.run(RADIDA_COMPARE_TWO), RADIDA_OK);
    // An entry gives the index of the library peak, the query m/z it moved to and the percentage
    // moved: 600 of 800 is 75.
    EXPECT_THAT(list.entries(), ElementsAre("0 114 75")) << letter;
    EXPECT_NEAR(call.reverse_scores[0], score, 1) << letter;
  }
}

TEST(MsmsComparison, OnlyDynamicProgrammingLetsTwoPeaksShareABin) {
  const Host host;
  SearchCall call(host, 'E', Msms{{{400, 400}, {500, 100}}}.record());
  set_tolerances(call.request.options);
  // Both 399.996 and 400.002 lie within 0.01 of the query's 400. Greedy matching pairs that peak
  // with the 800 alone, and alignment adds the 100.
  OwnedSpectrum library = Msms{{{399.996, 100}, {400.002, 800}, {500, 100}}}.record();
  call.request.spectrum = library.get();
  // The cosines are (sqrt(400 x 800) + 100) / sqrt(500 x 1000), and the same with 900 for 800.
  for (const auto& [aligned, cosine] : {std::pair{0, 941}, std::pair{1, 989}}) {
    call.request.options.dynamic_programming = static_cast<std::uint8_t>(aligned);
    ASSERT_EQ(call.run(RADIDA_COMPARE_TWO), RADIDA_OK);
    EXPECT_EQ(call.reverse_scores[0], cosine);
  }
}

}  // namespace
}  // namespace radida::test
