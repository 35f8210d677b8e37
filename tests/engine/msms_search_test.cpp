// Searches that the MS/MS engine scores, and one-pass searches by precursor and by InChIKey.
#include <gmock/gmock.h>

#include "base/text.h"
#include "storage/spectrum/ri/retention_index.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/tag_area.h"
#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida {
namespace {

using test::SearchCall;
using testing::ElementsAre;
using testing::Gt;
using testing::UnorderedElementsAre;

// Runs whole searches through the host and checks which hits come back, in what order and with
// what values. The MsmsSearch fixture writes two small libraries, one with peaks as text and one
// with mzbin records, and holds a caffeine query whose options the tests change before each run.
// Options and query keep their changes between runs of one test, so the order of its steps
// matters. Two further tests build their own libraries, for a tagged peptide and for the hybrid
// search.
constexpr std::string_view kKey = "RYYVLZVUVIJVGH-UHFFFAOYSA-N";
// Shares the first block with kKey and differs in the second, so a comparison of first blocks
// alone cannot tell them apart.
constexpr std::string_view kIsomerKey = "RYYVLZVUVIJVGH-FIBGUPNXSA-N";

class MsmsSearch : public testing::Test {
 protected:
  static test::StoredSpectrum stored(std::uint32_t id, std::string name, double precursor) {
    return {.id = id,
            .name = std::move(name),
            .peaks = {{110, 250}, {138, 999}, {163, 500}},
            .precursor_mz = dbl_to_packed_f32(precursor),
            .peak_text = "110.07\t256\n138.07\t1024\n163.06\t512\n"};
  }

  LibraryFolder write_text_library() const {
    // Around the query's precursor of 195.088, "Near" is inside the window with a poorer match,
    // "Far" is outside it, and "Unlike" is inside but shares no peak with the query.
    std::vector spectra = {stored(1, "Caffeine", 195.088), stored(2, "Near", 195.2),
                           stored(3, "Far", 300.0), stored(4, "Unlike", 195.09)};
    spectra[0].inchikey = kKey;
    spectra[1].peak_text = "110.07\t900\n138.07\t999\n150.00\t800\n";
    spectra[3].inchikey = kIsomerKey;
    spectra[3].peaks = {{60, 999}};
    spectra[3].peak_text = "60.0\t999\n";
    return test::write_library(folder / "text", LibraryKind::User, spectra);
  }

  /// The spectrum with ID 6 has no data record.
  LibraryFolder write_mzbin_library() const {
    const auto peak = [](double mz, int exponent) {
      return MzbinPeak{.mz = dbl_to_packed_f32(mz),
                       .intensity = static_cast<std::uint16_t>(exponent << 12)};
    };
    test::LibraryWriter writer(folder / "mzbin", LibraryKind::User);
    test::StoredSpectrum spectrum = stored(5, "Caffeine", 195.088);
    spectrum.compound_hash = kKey;
    spectrum.structure_number = 3;
    writer.add(spectrum);
    // Only ID 5 was also added as a full spectrum above, which leaves ID 6 with nothing but its
    // mzbin entry.
    for (const std::uint32_t id : {5, 6}) {
      writer.add_mzbin({.id = id,
                        .name = id == 5 ? "Caffeine" : "Lost",
                        .precursor_mz = spectrum.precursor_mz,
                        .peaks = {peak(110.07, 12), peak(138.07, 15), peak(163.06, 13)}});
    }
    return writer.finish();
  }

  MsmsSearch() {
    options.msms_flags = RADIDA_ANNOTATION_OFF;
    options.product_tolerance = 1;
    options.precursor_tolerance = 20;
  }

  // The order of these members matters: the libraries are written into folder while host is
  // initialized, call needs host, and options refers into call. Destruction runs the other way, so
  // the host is gone before its folder.
  test::TempFolder folder;
  test::Host host{std::vector{write_text_library(), write_mzbin_library()}};
  SearchCall call{
      host, 'E',
      test::make_spectrum({.peaks = {{110, 250}, {138, 999}, {163, 500}},
                           .precursor = 195.088,
                           .accurate_peaks = {"110.07\t256", "138.07\t1024", "163.06\t512"}})};
  radida_search_options& options = call.request.options;
};

TEST_F(MsmsSearch, WalksThePrecursorWindowOfBothKindsOfLibrary) {
  options.precursor_mode = RADIDA_PRECURSOR_ONE_PASS | RADIDA_PRECURSOR_WINDOW;
  ASSERT_EQ(call.run_one_pass(), 0);
  // All but "Far" are compared, which includes two that yield no hit: 4 scores nothing and 6 is
  // dropped for its missing data.
  EXPECT_EQ(+call.request.compared_count, 5U);
  EXPECT_THAT(call.ids(), ElementsAre(1, 5, 2));
  EXPECT_THAT(call.names(), ElementsAre("Caffeine", "Caffeine", "Near"));
  EXPECT_THAT(call.filled(call.marks), ElementsAre(1, 1, 0));
  // The hit without a data record (match factor 844, 12 below the top hit) has taken its share
  // before it was dropped: weights 1, 0.7009 and 0.007009.
  EXPECT_THAT(call.filled(call.probabilities), ElementsAre(5855, 5855, 41));
  EXPECT_EQ(+call.structures[1].number, 3);

  // With constraints the data record of every mzbin record is needed at once.
  radida_constraints block = test::open_constraints();
  call.request.constraints = &block;
  // The same search that could drop ID 6 quietly now fails as a whole.
  EXPECT_EQ(call.run_one_pass(), RADIDA_E_CANDIDATE_UNREADABLE);
}

TEST_F(MsmsSearch, FiltersAListOfCandidatesByTheExactPrecursor) {
  options.precursor_mode = RADIDA_PRECURSOR_WINDOW;
  ASSERT_EQ(call.run(RADIDA_COMPARE, test::all_spectra(host)), 0);
  EXPECT_THAT(call.ids(), ElementsAre(1, 5, 2));

  options.msms_flags |= RADIDA_PRECURSOR_PPM;
  options.precursor_tolerance = 500;
  // The precursor in the options takes the place of the query's. 500 ppm of 195.2009 is about
  // 0.098, so the window starts near 195.103 and shuts out 195.088 and 195.09, leaving only 195.2.
  options.precursor_mz = dbl_to_packed_f32(195.2009);
  ASSERT_EQ(call.run(RADIDA_COMPARE, test::all_spectra(host)), 0);
  EXPECT_THAT(call.ids(), ElementsAre(2));
}

TEST_F(MsmsSearch, WithoutAPrecursorSearchesOnlyIfAnyWillDo) {
  call.query->precursor_mz = 0;
  ASSERT_EQ(call.run_one_pass(), 0);
  // The run succeeds but compares nothing, as no precursor is known and none has been waived yet.
  EXPECT_EQ(+call.request.compared_count, 0U);
  options.pass_options = RADIDA_ANY_PRECURSOR;
  // Without a precursor to put it around, the window rules nothing out.
  for (const int mode : {0, int{RADIDA_PRECURSOR_WINDOW}}) {
    SCOPED_TRACE(mode);
    options.precursor_mode = static_cast<std::uint8_t>(mode);
    ASSERT_EQ(call.run_one_pass(), 0);
    // Even "Far" is found now. ID 4 is still absent because it shares no peak, and ID 6 because it
    // has no data. The order is left open here.
    EXPECT_THAT(call.ids(), UnorderedElementsAre(1, 2, 3, 5));
  }
}

TEST_F(MsmsSearch, WithoutAPrecursorTheWindowKeepsEveryCandidate) {
  call.query->precursor_mz = 0;
  options.precursor_mode = RADIDA_PRECURSOR_WINDOW;
  ASSERT_EQ(call.run(RADIDA_COMPARE, test::all_spectra(host)), 0);
  EXPECT_THAT(call.ids(), UnorderedElementsAre(1, 2, 3, 5));

  call.request.option_word = RADIDA_CANDIDATE_ORDER;
  ASSERT_EQ(call.run(RADIDA_COMPARE, test::all_spectra(host)), 0);
  EXPECT_EQ(+call.request.result, 0);
  // In candidate order the list comes back as it was given, so ID 4 appears too although it scores
  // nothing.
  EXPECT_THAT(call.ids(), ElementsAre(1, 2, 3, 4, 5));
}

TEST_F(MsmsSearch, ByInchikeyListsEvenWhatScoresNothing) {
  const auto found = [&](std::uint8_t level) {
    options.inchikey_level = level;
    // EXPECT, not ASSERT: a fatal assertion can only stand in a function that returns void.
    EXPECT_EQ(call.run_one_pass(), 0);
    return call.ids();
  };
  // The query has no key yet, so there is nothing to look for.
  EXPECT_THAT(found(1), ElementsAre());
  append_tag(*call.query, tagged_field(Tag::InchiKey, kKey));
  // Level 1 accepts the isomer with its equal first block, although "Unlike" has no peak in common
  // with the query. Level 2 below rejects it.
  EXPECT_THAT(found(1), ElementsAre(1, 4));
  EXPECT_THAT(call.names(), ElementsAre("Caffeine", "Unlike"));
  EXPECT_THAT(found(2), ElementsAre(1));
  copy_bounded(call.query->compound_hash, kKey);
  // ID 5 carries its key in compound_hash and joins once the query has one there and the level is
  // 3.
  EXPECT_THAT(found(3), ElementsAre(1, 5));
  copy_bounded(options.inchikey, kIsomerKey);
  // A key in the options goes before those of the query, which still name the other compound.
  EXPECT_THAT(found(3), ElementsAre(4));
}

TEST(PeptideSearch, ScoresATaggedPeptideUnderItsSequenceAndKeepsItsName) {
  const test::NewSpectrum peptide{.name = "Some protein",
                                  .peaks = {{147, 999}, {227, 400}, {244, 600}, {373, 300}},
                                  .tags = {"$:03[M+2H]2+", "$:26PEPK", "$:270"},
                                  .precursor = 235.634,
                                  .accurate_peaks = {"147.113\t999\ty1", "227.103\t400\tb2",
                                                     "244.166\t600\ty2", "373.208\t300\ty3"}};
  const test::TempFolder folder;
  test::Host host;
  ASSERT_EQ(host.open({test::create_user_library(folder / "peptides")}), 0);
  const Locator stored = test::add_spectrum(host, 0, peptide);

  // The header and its entries lie in one block, as result_block expects. There is one entry more
  // than the capacity admits, so that a write past the capacity would show in it.
  struct {
    radida_coverage_list list{.capacity = 1};
    radida_coverage_entry entries[2]{};
  } coverage;
  SearchCall call(host, 'E', test::make_spectrum(peptide));
  call.request.options.product_tolerance = 2;
  call.request.options.annotation_level = 1;
  call.request.result_block = &coverage;
  // The same spectrum is searched twice to get two hits for a list with room for one.
  ASSERT_EQ(call.run(RADIDA_COMPARE, {stored, stored}), 0);
  EXPECT_THAT(call.names(), ElementsAre("Some protein", "Some protein"));
  EXPECT_EQ(+coverage.list.count, 1U);
  EXPECT_EQ(+coverage.entries[0].first_pass[1], 4) << "all four fragments are matched";
  EXPECT_EQ(+coverage.entries[1].first_pass[1], 0);

  const int score = call.scores[0];
  OwnedSpectrum library = test::make_spectrum(peptide);
  call.request.spectrum = library.get();
  // Cleared so that the 4 checked below can only come from the second run.
  coverage.entries[0] = {};
  ASSERT_EQ(call.run(RADIDA_COMPARE_TWO), 0);
  EXPECT_EQ(call.scores[0], score);
  EXPECT_EQ(+coverage.entries[0].first_pass[1], 4);
  // The spectrum belongs to the caller; scoring it under its peptide must not leave the sequence
  // in its name.
  EXPECT_EQ(field_text(library->name), "Some protein");
}

TEST(HybridSearch, ShiftsPeaksAndTheRetentionIndexByTheWeightDifference) {
  const test::TempFolder folder;
  const test::Host host(
      std::vector{test::write_library(folder / "user", LibraryKind::User,
                                      {{.id = 1,
                                        .mw = 100,
                                        .peaks = {{43, 999}, {57, 300}, {82, 500}, {100, 200}},
                                        .retention_indexes = {{'M', 800}}},
                                       {.id = 2, .peaks = {{43, 999}}}})});
  SearchCall call(host, 'H',
                  test::spectrum_with({{43, 999}, {57, 300}, {110, 500}, {128, 200}}, 128));
  add_ri_slot(call.query->ri, RiType::SemiStandardNonPolar, 1030);
  call.request.options = {.search_letter = 'H',
                          .ri_options = RADIDA_RI_SEMI_STANDARD | RADIDA_RI_PENALTY,
                          .ri_window = 10,
                          .ri_factor = 20,
                          .product_tolerance = 50,
                          .col_delta_mass = 1};
  // The columns are chosen in a run of their own, before the search whose values are read by
  // column name.
  ASSERT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), 0);
  ASSERT_EQ(call.run(RADIDA_COMPARE, test::all_spectra(host)), 0);
  ASSERT_THAT(call.ids(), ElementsAre(1));
  EXPECT_THAT(call.column("DeltaMass"), ElementsAre(28));
  // The weight difference of 28 raises the stored index of 800 by 200.
  EXPECT_THAT(call.column("RI(est.qry)"), ElementsAre(1000));
  EXPECT_THAT(call.column("Match no RI"), ElementsAre(Gt(call.column("o.Match").at(0))));
  // The query's index of 1030 is 30 from the estimate, 20 beyond the window of 10. That is two
  // more windows at a factor of 20, so 40 points are lost; the tolerance of 1 allows for rounding.
  EXPECT_NEAR(call.scores[0], call.column("Match no RI").at(0) - 40, 1);
}

}  // namespace
}  // namespace radida
