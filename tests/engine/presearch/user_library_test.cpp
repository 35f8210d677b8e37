// Both kinds of presearch on libraries that the editor has made.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "engine/presearch/key_requests.h"
#include "storage/library/keys/key_search.h"

namespace radida::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Fills two libraries through the editor with reproducible random spectra, and compares what the
// host finds with a plain scan of the same spectra in memory. The fixture keeps the spectra in ID
// order, so ID n is at index n - 1, and the expected answers come from there. The tests cover
// whole searches in their several forms, a host's own key requests, edits and damage between
// searches, and progress with cancellation. This weight is shared by the random spectra; their
// peaks lie at 30 to 89, so their losses are 1 to 60.
constexpr std::uint32_t kWeight = 90;

/// Twenty peaks, no two of them equally strong.
NewSpectrum random_spectrum(std::mt19937& random) {
  // The sequence of this generator is fixed by the C++ standard, while the results of the standard
  // distributions are not. The remainder therefore gives the same spectra on all platforms.
  const auto below = [&](std::uint32_t end) { return static_cast<std::uint32_t>(random() % end); };
  std::map<std::uint32_t, std::uint32_t> peaks;
  for (std::uint32_t abundance = 999; peaks.size() < 20;) {
    // An m/z that is already taken leaves the abundance as it is, and the loop tries again. After
    // 19 steps of at most 50 the last peak still has 49 or more, so the unsigned value cannot wrap
    // while it is in use.
    if (peaks.emplace(30 + below(60), abundance).second) abundance -= 1 + below(50);
  }
  // Precursors are 200, 201 or 202, a whole unit apart, so a narrow window separates them.
  NewSpectrum spectrum{.peaks = {}, .mw = kWeight, .precursor = 200.0 + below(3)};
  for (const auto& [mz, abundance] : peaks) spectrum.peaks.push_back({mz, abundance});
  return spectrum;
}

/// IDs 1-60 are in the first library and 61-120 in the second.
class UserLibraryPresearch : public testing::Test {
 protected:
  UserLibraryPresearch() {
    std::mt19937 random(1);
    for (std::uint32_t id = 1; id <= 120; ++id) {
      spectra.push_back(random_spectrum(random));
      OwnedSpectrum spectrum = make_spectrum(spectra.back());
      spectrum->id_low = id;
      // Keeping the ID makes the second library start at 61, and an ID then tells which library a
      // hit is from. A failure is only noted here, because the ASSERT macros cannot be used in a
      // constructor.
      EXPECT_EQ(edit(host, RADIDA_ADD_SPECTRUM, id <= 60 ? 0 : 1, *spectrum, RADIDA_KEEP_ID), 0);
    }
  }

  /// A library spectrum as another instrument might have measured it.
  OwnedSpectrum replicate(std::uint32_t id) const {
    NewSpectrum query = spectra.at(id - 1);
    // Peaks lose 0, 5, 10 or 15 percent by their m/z: 900 at m/z 31 loses 900 * 3 / 20 = 135. The
    // query is close to its original without being equal.
    for (NominalPeak& peak : query.peaks) peak.abundance -= peak.abundance * (peak.mz % 4) / 20;
    return make_spectrum(query);
  }

  // Returns the IDs that have at least one matching peak, in ascending order and without repeats,
  // which is the order that requests are expected to give.
  Ids scan(const std::function<bool(const NewSpectrum&, NominalPeak)>& matches) const {
    Ids ids;
    for (std::uint32_t id = 1; id <= spectra.size(); ++id) {
      const NewSpectrum& spectrum = spectra[id - 1];
      if (std::ranges::any_of(spectrum.peaks, std::bind_front(matches, spectrum)))
        ids.push_back(id);
    }
    return ids;
  }

  // Members are built in this order, and the host opens libraries inside the folder, so the folder
  // has to come first.
  TempFolder temp;
  Host host{{create_user_library(temp / "a"), create_user_library(temp / "b")}};
  std::vector<NewSpectrum> spectra;
};

// Scores and IDs are parallel lists of one run. Keyed by ID they can be compared between runs that
// order their hits differently.
std::map<std::uint32_t, std::pair<int, int>> scores_by_id(const SearchCall& search) {
  std::map<std::uint32_t, std::pair<int, int>> scores;
  for (std::size_t i = 0; const std::uint32_t id : search.ids()) {
    scores[id] = {search.scores[i], search.reverse_scores[i]};
    ++i;
  }
  return scores;
}

TEST_F(UserLibraryPresearch, AllThreeWaysOfSearchingGiveTheSameScores) {
  for (const char letter : std::string_view("QNSLMH")) {
    SCOPED_TRACE(letter);
    SearchCall search(host, letter, replicate(77));
    search.request.options.min_abundance = 1;
    // A neutral loss search needs the mass from which the losses are taken.
    if (letter == RADIDA_NEUTRAL_LOSS) search.request.options.search_mass = kWeight;
    ASSERT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_OK);
    // With less_equal as the comparison, two equal neighbours count as unsorted, so this asks for
    // strictly ascending IDs.
    EXPECT_TRUE(std::ranges::is_sorted(search.ids(), std::less_equal())) << "and none is repeated";
    ASSERT_EQ(search.run(RADIDA_COMPARE), RADIDA_OK);
    // The comparison puts the best hit first, which has to be the original of the query.
    EXPECT_EQ(search.ids().at(0), 77U);
    const auto two_stages = scores_by_id(search);
    // The next run writes into the same lists, so locators and IDs are copied first.
    const std::vector<Locator> hits = search.filled(search.locators);
    const Ids ids = search.ids();

    ASSERT_EQ(search.run_one_pass(), RADIDA_OK);
    // The search in one pass may report more spectra, but those that the two stages found must be
    // there with the same scores.
    EXPECT_THAT(two_stages, testing::IsSubsetOf(scores_by_id(search)));

    OwnedSpectrum hit(kAllBuffers);
    search.request.spectrum = hit.get();
    for (const std::size_t i : {0, 1, 9}) {
      ASSERT_EQ(host.read(hits.at(i), *hit), RADIDA_OK);
      // Comparing two spectra puts its result into the first place of the score lists, whichever
      // hit was read.
      ASSERT_EQ(search.run(RADIDA_COMPARE_TWO), RADIDA_OK);
      EXPECT_EQ(std::pair(search.scores[0], search.reverse_scores[0]), two_stages.at(ids[i]));
    }
  }
}

TEST_F(UserLibraryPresearch, AnMsmsSearchKeepsToThePrecursor) {
  // The letter is given as a number here, and the presearch writes its usual form back into the
  // request. The mass of 5 is set to 0 in the same way.
  SearchCall search(host, 6, replicate(77));
  search.request.options.precursor_tolerance = 50;
  search.request.options.search_mass = 5;
  ASSERT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_OK);
  EXPECT_THAT(search.ids(), Contains(77));
  for (const std::uint32_t id : search.ids()) {
    // A tolerance of 0.50 is less than the distance between two precursors, so only equal ones may
    // appear.
    EXPECT_EQ(spectra[id - 1].precursor, spectra[76].precursor);
  }
  EXPECT_EQ(+search.request.options.search_letter, RADIDA_MSMS);
  EXPECT_EQ(+search.request.options.search_mass, 0U);

  search.request.options.pass_options = RADIDA_ANY_PRECURSOR;
  EXPECT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_E_NO_CANDIDATES) << "there is no such index";
}

TEST_F(UserLibraryPresearch, SeesTheSelectionAndEveryEdit) {
  SearchCall search(host, RADIDA_IDENTITY, replicate(7));
  const auto candidates = [&] {
    EXPECT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_OK);
    return search.ids();
  };
  EXPECT_THAT(candidates(), Contains(7));

  OwnedSpectrum moved(kAllBuffers);
  // The spectrum is read before it is deleted, so that the very same one can be added again under
  // its ID.
  ASSERT_EQ(host.read(find_spectrum(host.libraries(), 0, 7).value(), *moved), RADIDA_OK);
  ASSERT_EQ(edit(host, RADIDA_DELETE_SPECTRUM, 0, *moved), RADIDA_OK);
  EXPECT_THAT(candidates(), Not(Contains(7)));
  ASSERT_EQ(edit(host, RADIDA_ADD_SPECTRUM, 0, *moved, RADIDA_KEEP_ID), RADIDA_OK);
  EXPECT_THAT(candidates(), Contains(7));

  // As another process would, through an opening of its own.
  isam::Instance other;
  auto ids =
      other.open(host.libraries().find(0)->path(FileKind::IdIndex).value(), isam::Access::Write);
  const isam::Entry entry = ids->find(ByteWriter().big_u16(7).view());
  // Only the entry in the ID index goes. The peak lists still name ID 7, so the presearch finds a
  // candidate that it cannot locate.
  ASSERT_EQ(ids->remove(entry.key, entry.position), isam::Error::None);
  ASSERT_EQ(ids->commit(), isam::Error::None);
  EXPECT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_E_KEY_LOST);
  // Candidates are located by ascending ID, so those before the lost one are still returned.
  EXPECT_THAT(search.ids(), testing::Each(testing::Lt(7U)));

  search.request.library_count = 1;
  search.request.library_indexes[0] = 1;
  // With only the second library selected, the damage in the first no longer matters.
  EXPECT_THAT(candidates(), testing::Each(testing::Gt(60U)));
}

TEST_F(UserLibraryPresearch, DoesNotKeepAListThatAnotherProcessHasYetToWrite) {
  // The fifth ID is the first to find a free slot, which an add fills after its commits.
  const std::string lists = "a/" + file_name(FileKind::PeakData, LibraryKind::User);
  // The first library ends at ID 60, so these become 61 to 64. No random spectrum has a peak at
  // 500, which keeps the second library out of the answer.
  for (int i = 0; i < 4; ++i) add_spectrum(host, 0, {.peaks = {{500, 999}}});
  const std::string before = read_file(temp / lists);
  add_spectrum(host, 0, {.peaks = {{500, 999}}});
  const std::string after = read_file(temp / lists);

  // With the old data file back, the index already knows of the fifth ID while the list does not
  // yet contain it. The host has to answer with the four IDs, and must not hold on to that list
  // once the file is complete.
  temp.write(lists, before);
  EXPECT_THAT(found_by(host, {500, 1, 100, 0, RADIDA_KEY_PEAK}), ElementsAre(61, 62, 63, 64));
  temp.write(lists, after);
  EXPECT_THAT(found_by(host, {500, 1, 100, 0, RADIDA_KEY_PEAK}), ElementsAre(61, 62, 63, 64, 65));
}

TEST_F(UserLibraryPresearch, AnswersBadInputAndDamage) {
  SearchCall search(host, RADIDA_SIMILARITY, replicate(7));
  search.request.options.search_flags = RADIDA_RELATIVE_FLOOR;
  // With this flag the field carries the bits of a float. The presearch replaces them with the
  // rounded integer, 3 for 2.6.
  search.request.options.min_abundance = std::bit_cast<std::int32_t>(2.6F);
  EXPECT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_OK);
  EXPECT_EQ(+search.request.options.min_abundance, 3);

  const std::string lists = temp / "b" + "/" + file_name(FileKind::PeakAm0Data, LibraryKind::User);
  // The files are closed first, so that the next search opens the shortened one anew.
  host.run(RADIDA_CLOSE_FILES);
  std::filesystem::resize_file(lists, 200);
  EXPECT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_E_KEY_SCAN_FAILED);
  EXPECT_THAT(search.ids(), IsEmpty());

  // A request that fails in the second library leaves no counts in the first.
  ASSERT_EQ(search.run(RADIDA_BEGIN_KEY_REQUESTS), RADIDA_OK);
  // This request reads the shortened file of the second library after the first may already have
  // been counted.
  search.request.key_request = {50, 1, 16, 0, RADIDA_KEY_RANK, 1};
  EXPECT_EQ(search.run(RADIDA_ADD_KEY_REQUEST), RADIDA_E_KEY_REQUEST_FAILED);
  search.request.key_request = {500, 1, 100, 0, RADIDA_KEY_PEAK, 1};
  EXPECT_EQ(search.run(RADIDA_ADD_KEY_REQUEST), RADIDA_OK);
  // The peak at 500 has no hits, so a count that remained from the failed request would show up
  // here as a candidate.
  EXPECT_EQ(search.run(RADIDA_COLLECT_KEY_REQUESTS), RADIDA_NOT_READ);

  host.run(RADIDA_CLOSE_FILES);
  std::filesystem::remove(lists);
  EXPECT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_OK) << "a missing file has no hits";

  search.query->num_peaks = 801;
  EXPECT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_E_BAD_ARGUMENT);
}

// The progress callback gets nothing but the message, so what it counts and records has to be
// global. Assigning a new value before a run resets it.
struct Listener {
  int queries_left = 0;
  std::vector<std::string> texts;
  std::vector<int> percents;
} listener;

void cancel_at_last_query(radida_progress* message) {
  if (message->type == RADIDA_PROGRESS_TEXT) listener.texts.emplace_back(message->body.text);
  listener.percents.push_back(message->percent);
  // A start value of 0 goes to -1 at the first query and does not come back to 0, which means that
  // nothing is cancelled. A start value of n cancels at the nth query.
  if (message->type == RADIDA_PROGRESS_CANCEL_QUERY && --listener.queries_left == 0) {
    message->answer = 1;
  }
}

TEST_F(UserLibraryPresearch, ACancelAtAnyQueryLeavesTheNextSearchIntact) {
  SearchCall search(host, RADIDA_IDENTITY, replicate(77));
  search.request.progress_callback = cancel_at_last_query;
  const auto search_with_cancel = [&](int at) {
    listener = {at};
    const std::int32_t result = search.run(RADIDA_PRESEARCH);
    // A presearch that fails ends the attempt, so RADIDA_OK can only be the result of the
    // comparison.
    return result == RADIDA_OK ? search.run(RADIDA_COMPARE) : result;
  };
  ASSERT_EQ(search_with_cancel(0), RADIDA_OK);
  EXPECT_EQ(listener.texts.front(), "Finding possible matching spectra. 0% complete.");
  EXPECT_THAT(listener.texts, Contains("Finding possible matching spectra. 100% complete."));
  const auto undisturbed = scores_by_id(search);

  std::map<std::int32_t, int> results;
  // The first 60 queries are tried one by one, the later ones in steps of 20.
  for (int at = 1;; at += at < 60 ? 1 : 20) {
    const std::int32_t result = search_with_cancel(at);
    // A remainder means that the search ended before the chosen query, so nothing was cancelled
    // and there are no later queries to try.
    if (listener.queries_left > 0) break;
    ++results[result];
    EXPECT_THAT(search.ids(), IsEmpty()) << at;
    if (result == RADIDA_E_NO_CANDIDATES) {
      EXPECT_EQ(listener.texts.back(), "Canceled");
    }
    // A full search after each cancellation must give the same hits as before, which would fail if
    // counts or candidates were left over.
    ASSERT_EQ(search_with_cancel(0), RADIDA_OK);
    ASSERT_EQ(scores_by_id(search), undisturbed) << at;
  }
  // Both results must have occurred, so cancellation was tried in the presearch and beyond it. The
  // order is that of the map's keys.
  EXPECT_THAT(results, ElementsAre(testing::Key(RADIDA_E_NO_CANDIDATES), testing::Key(RADIDA_OK)));
}

TEST_F(UserLibraryPresearch, ProgressNeverFallsAndEndsWithTheHostsSpan) {
  for (const char letter : std::string_view("QNH")) {
    listener = {};
    SearchCall search(host, letter, replicate(77));
    search.request.progress_callback = cancel_at_last_query;
    // The span given to the presearch ends at 50, so it must finish there and not at 100.
    search.request.progress_end = 50;
    ASSERT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_OK);
    EXPECT_TRUE(std::ranges::is_sorted(listener.percents)) << letter;
    EXPECT_EQ(listener.percents.back(), 50) << letter;
  }
}

// Counts the peaks that are at least as strong, the peak itself included, so the strongest has
// rank 1. A power of 0 ranks by abundance alone, a power of 2 by abundance times the square of
// m/z.
std::uint32_t rank_of(const NewSpectrum& spectrum, NominalPeak peak, int mz_power) {
  const auto weight = [&](NominalPeak p) { return p.abundance * std::pow(p.mz, mz_power); };
  return static_cast<std::uint32_t>(std::ranges::count_if(
      spectrum.peaks, [&](NominalPeak other) { return weight(other) >= weight(peak); }));
}

TEST_F(UserLibraryPresearch, HostRequestsFindWhatAScanOfTheSpectraFinds) {
  for (const std::uint32_t mz : {31U, 55U, 88U}) {
    const Ids by_percent = scan([&](const NewSpectrum&, NominalPeak peak) {
      // Percentages are rounded: 595 counts as 60 and 904 as 90, while 905 is already 91.
      return peak.mz == mz && peak.abundance >= 595 && peak.abundance < 905;
    });
    const auto by_rank = [&](int mz_power) {
      return scan([&](const NewSpectrum& spectrum, NominalPeak peak) {
        const std::uint32_t rank = rank_of(spectrum, peak, mz_power);
        return peak.mz == mz && rank >= 2 && rank <= 9;
      });
    };
    // Without this check, two empty lists would agree and prove nothing.
    ASSERT_THAT(by_percent, Not(IsEmpty()));
    EXPECT_EQ(found_by(host, {mz, 60, 90, 0, RADIDA_KEY_PEAK}), by_percent);
    // All spectra weigh 90, so the peak at 31 is the loss of 59 and must give the same answer. The
    // ranked loss key below is one higher, 60.
    EXPECT_EQ(found_by(host, {kWeight - mz, 60, 90, 0, RADIDA_KEY_LOSS}), by_percent);
    EXPECT_EQ(found_by(host, {mz, 2, 9, 0, RADIDA_KEY_RANK}), by_rank(0));
    EXPECT_EQ(found_by(host, {mz, 2, 9, 0, RADIDA_KEY_MSMS_RANK}), by_rank(0));
    EXPECT_EQ(found_by(host, {kWeight + 1 - mz, 2, 9, 0, RADIDA_KEY_LOSS_RANK}), by_rank(0));
    EXPECT_EQ(found_by(host, {mz, 2, 9, 0, RADIDA_KEY_HEAVY_RANK}), by_rank(2));
  }
}

TEST_F(UserLibraryPresearch, HostRequestsAddUpBetweenBeginAndEnd) {
  SearchCall call(host, 0);
  const auto add = [&](std::uint32_t mz) {
    // Each request starts from a fresh key, so the threshold is set again only when collecting.
    call.request.key_request = {mz, 1, 100, 0, RADIDA_KEY_PEAK};
    return call.run(RADIDA_ADD_KEY_REQUEST);
  };
  const auto collect = [&](std::uint32_t min_requests) {
    call.request.key_request.min_requests = min_requests;
    return call.run(RADIDA_COLLECT_KEY_REQUESTS);
  };
  EXPECT_EQ(add(40), RADIDA_E_NO_COUNTERS);
  EXPECT_EQ(collect(1), RADIDA_E_NO_KEY_REQUESTS);
  ASSERT_EQ(call.run(RADIDA_BEGIN_KEY_REQUESTS), RADIDA_OK);
  EXPECT_EQ(add(77), RADIDA_OK);
  // Beginning again drops the request for 77, so there is nothing to collect.
  ASSERT_EQ(call.run(RADIDA_BEGIN_KEY_REQUESTS), RADIDA_OK);
  EXPECT_EQ(collect(1), RADIDA_E_NO_KEY_REQUESTS);
  // Eleven requests are accepted, and the twelfth is refused without spoiling the counts.
  for (std::uint32_t mz = 40; mz <= 50; ++mz) EXPECT_EQ(add(mz), RADIDA_OK);
  EXPECT_EQ(add(51), RADIDA_E_TOO_MANY_KEY_REQUESTS);

  const auto with_at_least = [&](int count) {
    // The peak passed in is ignored: the condition concerns the spectrum as a whole, and its count
    // equals the number of requests that find it.
    return scan([&](const NewSpectrum& spectrum, NominalPeak) {
      return std::ranges::count_if(spectrum.peaks, [](NominalPeak peak) {
               return peak.mz >= 40 && peak.mz <= 50;
             }) >= count;
    });
  };
  // The histogram gives the spectra found by exactly four requests, hence the difference of the
  // two scans.
  EXPECT_EQ(+call.request.work.histogram[4], with_at_least(4).size() - with_at_least(5).size());
  EXPECT_EQ(collect(0), RADIDA_E_BAD_THRESHOLD);
  // The threshold must lie between 1 and the number of requests made, which is 11.
  EXPECT_EQ(collect(12), RADIDA_E_BAD_THRESHOLD);
  EXPECT_EQ(collect(5), RADIDA_OK);
  EXPECT_EQ(call.ids(), with_at_least(5));
  // The counters run from 0 to each library's highest ID, 60 and 120. IDs that are not in use
  // count as found by no request, such as 1 to 60 in the second library.
  EXPECT_EQ(+call.request.work.histogram[0], 61 + 121 - with_at_least(1).size());
  call.request.capacity = 2;
  EXPECT_EQ(collect(5), RADIDA_E_LIST_FULL);
  // A full list still holds the first IDs that fit.
  EXPECT_THAT(call.ids(), ElementsAre(with_at_least(5)[0], with_at_least(5)[1]));
  EXPECT_EQ(call.run(RADIDA_END_KEY_REQUESTS), RADIDA_OK);
  EXPECT_EQ(add(40), RADIDA_E_NO_COUNTERS);
}

}  // namespace
}  // namespace radida::test
