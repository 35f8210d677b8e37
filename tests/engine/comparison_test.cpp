// Unit-resolution searches through the exports: hit lists, their options, failures and cancels.
#include <gmock/gmock.h>

#include <random>
#include <tuple>

#include "storage/spectrum/ri/retention_index.h"
#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida {
namespace {

using test::SearchCall;
using test::spectrum_with;
using testing::Each;
using testing::ElementsAre;
using Peaks = std::vector<NominalPeak>;

/// Their roots are whole numbers, so scores can be worked out exactly.
const Peaks kQuery = {{40, 900}, {50, 100}};

// Searches a main and a user library of two spectra each, whose scores against the query can be
// worked out by hand. The members are built in order: write() needs the folder, the host opens the
// libraries that write() returns, and the call needs the host. Each test gets them all anew and
// may spoil them.
class Comparison : public testing::Test {
 protected:
  // Against the query, "twin" has the same peaks, "half" lacks the one at 50, "twin too" has one
  // more at 60 and "stranger" shares none. The twins also share a catalogue number, which makes
  // them one compound.
  std::vector<LibraryFolder> write() const {
    return {
        test::write_library(folder / "main", LibraryKind::Main,
                            {{.id = 1,
                              .name = "twin",
                              .cas = 50000,
                              .mw = 60,
                              .subset_mask = 0x7,
                              .peaks = kQuery,
                              .retention_indexes = {{'M', 1550}}},
                             {.id = 2,
                              .name = "half",
                              .library_number = 9,
                              .subset_mask = 0xF,
                              .peaks = {{40, 400}}}}),
        test::write_library(folder / "user", LibraryKind::User,
                            {{.id = 3,
                              .name = "twin too",
                              .cas = 50000,
                              .mw = 60,
                              .peaks = {{40, 900}, {50, 100}, {60, 250}},
                              .structure_number = 5},
                             {.id = 4,
                              .name = "stranger",
                              .peaks = {{70, 999}},
                              .precursor_mz = 7000,
                              .trailing_fields = ByteWriter().u8(4).i8(-1).take()}}),
    };
  }

  std::int32_t compare_all() { return call.run(RADIDA_COMPARE, test::all_spectra(host)); }

  test::TempFolder folder;
  test::Host host{write()};
  SearchCall call{host, 'S', spectrum_with(kQuery, 60)};
};

TEST_F(Comparison, FillsEveryArrayOfTheHitList) {
  call.request.options.col_flags = RADIDA_COLUMN_PSS;
  ASSERT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), 0);
  ASSERT_EQ(compare_all(), 0);
  EXPECT_THAT(call.ids(), ElementsAre(1, 2, 3, 4));
  // Names of the main library come out with a capital, those of the user library as they are
  // stored.
  EXPECT_THAT(call.names(), ElementsAre("Twin", "Half", "twin too", "stranger"));
  // The roots of the query are 30 and 10, with squares adding up to 1000. "half" has the root 20:
  // (30 x 20)² / (1000 x 400) = 0.9. "twin too" has 1000² / (1000 x 1250) = 0.8.
  EXPECT_THAT(call.filled(call.scores), ElementsAre(1000, 900, 800, 0));
  // The reverse score passes over query peaks that the library spectrum lacks, so "half" becomes
  // perfect: 600² / (900 x 400) = 1. The extra peak of "twin too" still counts against it.
  EXPECT_THAT(call.filled(call.reverse_scores), ElementsAre(1000, 1000, 800, 0));
  // The other way round: library peaks that the query lacks are passed over, so "twin too" becomes
  // perfect and "half" stays at 900.
  EXPECT_THAT(call.column("PSS.Match"), ElementsAre(1000, 900, 1000, 0));
  EXPECT_THAT(call.column("NumMP"), ElementsAre(2, 1, 2, 0));
  // The catalogue number where there is one, else the library's own number as a negative, as for
  // "half" with its 9, and 0 with neither.
  EXPECT_THAT(call.filled(call.numbers), ElementsAre(50000, -9, 50000, 0));
  // Hits of the same compound carry the position, counted from 1, of the first of them; hits that
  // stand alone have 0.
  EXPECT_THAT(call.filled(call.marks), ElementsAre(1, 0, 1, 0));
  EXPECT_THAT(call.filled(call.probabilities), Each(0));
  EXPECT_EQ(+call.structures[2].number, 5);
  EXPECT_EQ(call.structures[2].kind, RADIDA_STORE_LIBRARY);
  EXPECT_EQ(+call.request.compared_count, 4U);
}

TEST_F(Comparison, GivesProbabilitiesOnlyToAnIdentitySearchRankedByMatch) {
  call.request.options.search_letter = 1;
  call.request.options.search_mass = 99;
  // Leaves out "stranger", the lowest of the four.
  call.request.max_hits = 3;
  // The identity scores weigh abundance by m/z: 900 x 40 = 36000 and 100 x 50 = 5000 make the 36
  // and 41 used below, and the extra peak's 250 x 60 = 15000 raises 41 to 56.
  ASSERT_EQ(compare_all(), 0);
  // 36 / 41 = 0.878 for "half". With its one ratio, "twin too" has 2/3 x 41 / 56 + 1/3 = 0.821.
  EXPECT_THAT(call.filled(call.scores), ElementsAre(testing::Ge(999), 878, 821));
  // The third hit is the same compound as the first and takes over its probability.
  EXPECT_THAT(call.filled(call.probabilities),
              ElementsAre(testing::Gt(9500), testing::Lt(500), call.probabilities[0]));
  EXPECT_EQ(+call.request.top_probability, 428U);
  // The search writes the options that it settled on back into the request: letter 1 has become
  // 'N', and the search mass of 99 is cleared.
  EXPECT_EQ(+call.request.options.search_letter, std::uint32_t{'N'});
  EXPECT_EQ(+call.request.options.search_mass, 0U);
  EXPECT_EQ(+call.request.options.min_abundance, 1);

  call.request.options.search_flags = RADIDA_RANK_BY_PSS;
  ASSERT_EQ(compare_all(), 0);
  // "twin too" matches perfectly once its extra peak is passed over, so it moves ahead of "half".
  EXPECT_THAT(call.ids(), ElementsAre(1, 3, 2));
  EXPECT_THAT(call.filled(call.probabilities), Each(0));
  EXPECT_EQ(+call.request.top_probability, 0U);
}

TEST_F(Comparison, PenalisesRareCompoundsOfMainLibrariesAndDistantRetentionIndexes) {
  call.request.options.subset_penalty = 1;
  ASSERT_EQ(compare_all(), 0);
  // "twin" loses 15 for its subset mask of 0x7, while "half" with 0xF loses nothing. The user
  // library's spectra are left alone.
  EXPECT_THAT(call.filled(call.scores), ElementsAre(985, 900, 800, 0));

  add_ri_slot(call.query->ri, RiType::SemiStandardNonPolar, 1500);
  // Replaces all options, which also switches the subset penalty off again, so that the retention
  // index alone moves the scores below.
  call.request.options = {.search_letter = 'S',
                          .ri_options = RADIDA_RI_SEMI_STANDARD | RADIDA_RI_PENALTY,
                          .ri_window = 20,
                          .ri_factor = 100,
                          .ri_column = 1};
  ASSERT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), 0);
  ASSERT_EQ(compare_all(), 0);
  // The index of "twin", 1550, lies 50 from the query's 1500 and so 30 beyond the window of 20.
  // That costs it 150 and puts it behind "half"; spectra without an index lose nothing.
  EXPECT_THAT(call.filled(call.scores), ElementsAre(900, 850, 800, 0));
  EXPECT_THAT(call.column("Match no RI"), ElementsAre(900, 999, 800, 0));
  // The column packs the index into the low 14 bits and a letter above them: 1550 + 16384 x 83 =
  // 1361422, which a float still holds exactly.
  EXPECT_THAT(call.column("RI"), ElementsAre(0, 1550 + 16384 * 'S', 0, 0));
}

TEST_F(Comparison, WritesOnlyWhereTheHostHasRoom) {
  ASSERT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), 0);
  call.request.column_arrays[0] = nullptr;
  call.request.entry_size = 4;
  // Room for three names of four characters with their terminators, 3 x 5 = 15, and none for the
  // fourth.
  call.request.out_size = 15;
  ASSERT_EQ(compare_all(), 0);
  EXPECT_THAT(call.names(), ElementsAre("Twin", "Half", "twin", "????"));
  EXPECT_THAT(call.column_names(), ElementsAre());
  call.request.out_size = 0;
  ASSERT_EQ(compare_all(), 0);
  EXPECT_EQ(call.request.names[0], '\0');

  std::vector<Locator> locators = test::all_spectra(host);
  // The least that a comparison needs: the query and the candidates. All result arrays are left
  // null, and the count still comes back.
  radida_request bare{.query = call.query.get(), .locators = locators.data(), .count = 4};
  EXPECT_EQ(newsearch(&bare, RADIDA_COMPARE), 0);
  EXPECT_EQ(+bare.count, 4);
}

TEST_F(Comparison, AnyAgreementCodeWithThePolarityBitWaivesThePolarityConstraint) {
  // The block lets everything through until the polarity is set, so polarity alone decides, and
  // "stranger" is the one that it can rule out.
  radida_constraints block = test::open_constraints();
  block.polarity = 'P';
  call.request.constraints = &block;
  // "stranger" has charge -1; code 3 asks for neither agreement that the comparison knows.
  const std::pair<std::uint8_t, std::vector<std::uint32_t>> cases[] = {
      {0, {1, 2, 3}}, {RADIDA_SAME_CHARGE, {1, 2, 3}}, {3, {1, 2, 3, 4}}};
  for (const auto& [code, ids] : cases) {
    call.request.options.charge_match = code;
    ASSERT_EQ(compare_all(), 0);
    EXPECT_EQ(call.ids(), ids) << +code;
  }
}

TEST_F(Comparison, InCandidateOrderEndsAtTheFirstSpectrumThatIsRuledOut) {
  const std::vector<Locator> all = test::all_spectra(host);
  // The ids are 3, 1, 4 and 2 in this order, with "stranger", whose polarity does not agree, ahead
  // of "half".
  const std::vector<Locator> candidates = {all[2], all[0], all[3], all[1]};
  call.request.options.charge_match = RADIDA_SAME_POLARITY;
  ASSERT_EQ(call.run(RADIDA_COMPARE, candidates), 0);
  EXPECT_THAT(call.ids(), ElementsAre(1, 2, 3));

  // The hits now keep the order of the candidates, and the search stops at "stranger": "half"
  // behind it is never reached, and the two hits found before it stay in the list.
  call.request.option_word = RADIDA_CANDIDATE_ORDER;
  EXPECT_EQ(call.run(RADIDA_COMPARE, candidates), RADIDA_E_HIT_LOST);
  EXPECT_THAT(call.ids(), ElementsAre(3, 1));

  // Repeated candidates are not merged; the list simply ends at 100 hits.
  EXPECT_EQ(call.run(RADIDA_COMPARE, std::vector(300, all[1])), 0);
  EXPECT_EQ(+call.request.count, 100);
}

TEST_F(Comparison, ReportsWhatItCannotWorkWith) {
  std::vector<Locator> candidates = test::all_spectra(host);
  // A position one off no longer names a stored spectrum. The two good candidates before it do not
  // survive as hits, as the count of 0 shows.
  candidates[2].position += 1;
  EXPECT_EQ(call.run(RADIDA_COMPARE, candidates), RADIDA_E_CANDIDATE_UNREADABLE);
  EXPECT_EQ(+call.request.count, 0);
  EXPECT_EQ(call.run(RADIDA_COMPARE, {}), 0);

  // The count alone is raised, without any peaks to go with it, so all three kinds of search have
  // to refuse it before they read the peaks.
  call.query->num_peaks = 801;
  call.request.spectrum = call.query.get();
  EXPECT_EQ(compare_all(), RADIDA_E_BAD_ARGUMENT);
  EXPECT_EQ(call.run(RADIDA_COMPARE_TWO), RADIDA_E_BAD_ARGUMENT);
  EXPECT_EQ(call.run_one_pass(), RADIDA_E_BAD_ARGUMENT);
}

TEST_F(Comparison, InOnePassLeavesOutWhatScoresNothingAndNeedsNoSecondStep) {
  ASSERT_EQ(call.run_one_pass(), 0);
  // Run without candidates after the one pass, this step succeeds and leaves the hits as they
  // were.
  ASSERT_EQ(call.run(RADIDA_COMPARE), 0);
  EXPECT_THAT(call.ids(), ElementsAre(1, 2, 3));
  // With less room the best two are kept.
  call.request.capacity = 2;
  ASSERT_EQ(call.run_one_pass(), 0);
  EXPECT_THAT(call.ids(), ElementsAre(1, 2));
}

TEST_F(Comparison, InOnePassReportsAnIndexThatCannotBeWalked) {
  // Closed first, so that the index is opened again and read with the damage done to it below.
  host.libraries().close_files();
  const std::string name = "user/" + file_name(FileKind::IdIndex, LibraryKind::User);
  std::string index = test::read_file(folder / name);
  // The keys are on the last page.
  std::fill(index.end() - 4096, index.end(), '\xFF');
  folder.write(name, index);
  EXPECT_EQ(call.run_one_pass(), RADIDA_E_KEY_SCAN_FAILED);
  // The main library is searched before the user library, whose index fails, and its hits remain.
  EXPECT_THAT(call.ids(), ElementsAre(1, 2));
}

/// Answers the n-th cancel query with a yes.
struct Canceller {
  // Static because the callback is a plain function and has no object to keep its state in. Zero
  // or less after a search means that a query was answered with a yes.
  static inline int queries_left = 0;
  static inline std::vector<std::string> texts;

  static void callback(radida_progress* message) {
    if (message->type == RADIDA_PROGRESS_CANCEL_QUERY)
      message->answer = --queries_left == 0 ? 1 : 0;
    if (message->type == RADIDA_PROGRESS_TEXT) texts.emplace_back(message->body.text);
  }
};

TEST_F(Comparison, ACancelAtAnyStageGivesNoHitsAndHarmsNoLaterSearch) {
  call.request.progress_callback = Canceller::callback;
  for (const bool one_pass : {false, true}) {
    // Cancels at the first query, then at the second and so on, until a search asks fewer times
    // than the stage and runs to its end. That last search also shows that the cancelled ones
    // before it did no harm.
    int stage = 0;
    do {
      Canceller::queries_left = ++stage;
      ASSERT_EQ(one_pass ? call.run_one_pass() : compare_all(), 0);
      // The list is empty exactly when the cancel was reached.
      ASSERT_EQ(call.request.count == 0, Canceller::queries_left <= 0);
      if (one_pass && call.request.count == 0) {
        EXPECT_EQ(Canceller::texts.back(), "Canceled");
      }
    } while (call.request.count == 0);
    // The last stage is the one that was not cancelled, so at least six cancels came before it.
    EXPECT_GT(stage, 6);
    EXPECT_EQ(call.scores[2], 800);
    EXPECT_EQ(Canceller::texts.back(),
              "Comparing 4 library spectra with submitted spectrum. 100% done.");
  }
}

TEST_F(Comparison, ASecondSearchOfTheSameSpectraFindsTheSame) {
  call.request.options.subset_penalty = 1;
  // Returns copies of the results, as the second search writes into the same arrays.
  const auto everything = [&] {
    EXPECT_EQ(compare_all(), 0);
    return std::tuple(call.ids(), call.names(), call.scores, call.reverse_scores, call.numbers,
                      call.marks, +call.structures[2].number);
  };
  const auto read = everything();
  EXPECT_EQ(everything(), read);
}

TEST(Searches, NeverScoreASpectrumThatIsGone) {
  const test::TempFolder folder;
  const test::Host host({test::create_user_library(folder / "user")});
  const Locator first = test::add_spectrum(host, 0, {.name = "first", .peaks = kQuery});
  SearchCall call(host, 'S', spectrum_with(kQuery));
  ASSERT_EQ(call.run(RADIDA_COMPARE, {first}), 0);

  OwnedSpectrum stored(test::kAllBuffers);
  ASSERT_EQ(host.read(first, *stored), 0);
  ASSERT_EQ(test::edit(host, RADIDA_DELETE_SPECTRUM, 0, *stored), 0);
  // The same locator was read successfully a moment ago; nothing kept from that search may answer
  // for the deleted spectrum.
  EXPECT_EQ(call.run(RADIDA_COMPARE, {first}), result_code(Status::CandidateUnreadable));

  // A library that is made anew gives the same position out again.
  for (const std::string name : {"second", "third"}) {
    ASSERT_EQ(host.run(RADIDA_DELETE_LIBRARY), 0);
    test::create_user_library(folder / "user");
    ASSERT_EQ(+test::add_spectrum(host, 0, {.name = name}).position, +first.position);
    // The old locator now points at the new spectrum, so anything remembered by position would
    // show up here as the old name.
    ASSERT_EQ(call.run(RADIDA_COMPARE, {first}), 0);
    EXPECT_THAT(call.names(), ElementsAre(name));
  }
}

TEST(Searches, ACandidateListOnePassAndAPairOfSpectraAgree) {
  // A fixed seed gives the same spectra in every run. Their 450 are more than either list holds,
  // so both kinds of search have to cut off.
  std::mt19937 random(9);
  std::vector<test::StoredSpectrum> spectra(450);
  for (std::uint32_t i = 0; i < spectra.size(); ++i) {
    spectra[i] = {.id = i + 1, .mw = static_cast<std::uint16_t>(70 + random() % 9)};
    // Steps of 1 to 3 keep the m/z values rising and without repeats.
    for (std::uint32_t mz = 30; mz < 80; mz += static_cast<std::uint32_t>(1 + random() % 3)) {
      spectra[i].peaks.push_back({mz, static_cast<std::uint32_t>(1 + random() % 999)});
    }
  }
  const test::TempFolder folder;
  const test::Host host(
      std::vector{test::write_library(folder / "user", LibraryKind::User, spectra)});
  for (const char letter : {'Q', 'N', 'S', 'L', 'M'}) {
    SCOPED_TRACE(letter);
    SearchCall listed(host, letter, spectrum_with(spectra[7].peaks, spectra[7].mw));
    SearchCall one_pass(host, letter, spectrum_with(spectra[7].peaks, spectra[7].mw));
    // The query is a copy of the eighth spectrum, and its own weight serves as the search mass.
    listed.request.options.search_mass = one_pass.request.options.search_mass = spectra[7].mw;
    ASSERT_EQ(listed.run(RADIDA_COMPARE, test::all_spectra(host)), 0);
    ASSERT_EQ(one_pass.run_one_pass(), 0);
    ASSERT_EQ(+listed.request.count, 100);
    ASSERT_EQ(+one_pass.request.count, 400);
    // Shortens the longer list to the length of the other, so that ids() and filled() cover the
    // same 100 places.
    one_pass.request.count = 100;
    EXPECT_EQ(one_pass.ids(), listed.ids());
    EXPECT_EQ(one_pass.filled(one_pass.scores), listed.filled(listed.scores));

    // Copied out first, because the pair comparisons below write their results into the arrays of
    // this same call.
    const std::vector<std::uint32_t> ids = listed.ids();
    for (std::size_t i = 0; i < ids.size(); i += 9) {
      // Ids count from 1 and the vector from 0, hence the - 1.
      OwnedSpectrum other = spectrum_with(spectra[ids[i] - 1].peaks, spectra[ids[i] - 1].mw);
      listed.request.spectrum = other.get();
      ASSERT_EQ(listed.run(RADIDA_COMPARE_TWO), 0);
      // The pair's single result stands at place 0. It is held against the one-pass list, as the
      // candidate list's own scores are overwritten by now.
      EXPECT_EQ(listed.scores[0], one_pass.scores[i]);
      EXPECT_EQ(listed.reverse_scores[0], one_pass.reverse_scores[i]);
    }
  }
}

}  // namespace
}  // namespace radida
