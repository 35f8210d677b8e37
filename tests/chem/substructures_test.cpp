// The substructure estimate through its search code, on a small model.
#include <gmock/gmock.h>

#include <tuple>

#include "base/bytes.h"
#include "chem/substructures/model.h"
#include "platform/path.h"
#include "support/host.h"
#include "support/library_writer.h"

namespace radida::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// With these curves 25, 16 and 8 votes give the probabilities 0.8630, 0.4520 and 0.1589.
const std::string kCurves = "1 0.5 2 3\r\n20 -0.6 4\r\n";
// The space inside "1/ 4" still has to read as the fraction 1/4.
const std::string kCommon = "7 ring 1/ 4 0.5 0.25\r\n" + kCurves;
// Only the heading's last number differs from kCommon, 0.02 against 0.25, and that alone keeps
// this entry from being reported as absent. The heading ends in a bare LF while the curves use
// CRLF, so the reader must take both.
const std::string kRare = "8 rare 1/4 0.5 0.02\n" + kCurves;

// The four bytes all differ, so a key written in the wrong byte order would not be found.
constexpr std::uint32_t kFirstId = 0x01020304;
// Too large for 16 bits, so a shortened ID would miss its key.
constexpr std::uint32_t kSecondId = 70000;

/// The flags of the spectra kFirstId and kSecondId.
std::string flags_file(const std::vector<int>& first, const std::vector<int>& second) {
  // Three records of 96 bytes, the first left blank; the spectra sit at 96 and 192, the positions
  // that the fixture puts into the index.
  std::string file(3 * 96, '\0');
  // Flags start 28 bytes into a record, lowest bit first. Flag 317 is bit 5 of flag byte 39; the
  // 68 bytes left hold flags 0 to 543.
  for (const int i : first) file[96 + 28 + i / 8] |= static_cast<char>(1 << i % 8);
  for (const int i : second) file[192 + 28 + i / 8] |= static_cast<char>(1 << i % 8);
  return file;
}

class Substructures : public ::testing::Test {
 protected:
  // The members exist before this body runs, so these files appear only after host_ was
  // constructed.
  Substructures() {
    isam::Instance isam;
    auto index = isam.create(folder_ / "main/SUBBIN.IN6", {.key_length = 4});
    EXPECT_EQ(index->add(ByteWriter().u32(kFirstId).view(), 96), isam::Error::None);
    EXPECT_EQ(index->add(ByteWriter().u32(kSecondId).view(), 192), isam::Error::None);
    EXPECT_EQ(index->commit(), isam::Error::None);
    // Substructures 0 to 3 are common, 4 and 5 are rare, and flag 6 below has no model entry.
    folder_.write("main/FITS", kCommon + kCommon + kCommon + kCommon + kRare + kRare);
    folder_.write("main/BINSUB", flags_file({0, 1, 6}, {0, 2, 4}));
  }

  // Both lists must be equally long, since only the number of IDs is passed on. The request
  // borrows their storage for the call; the outcome stays in block_ for values().
  int estimate(std::vector<std::uint32_t> ids, std::vector<std::int32_t> scores) {
    radida_request request = host_.request();
    request.numbers = ids.data();
    request.scores = scores.data();
    request.count = static_cast<std::int32_t>(ids.size());
    request.result_block = &block_;
    return newsearch(&request, RADIDA_ESTIMATE_SUBSTRUCTURES);
  }

  std::vector<int> values(int count) const {
    // The braces make a copy, because the macro takes its arguments by reference.
    EXPECT_EQ(std::uint32_t{block_.substructure_count}, 541U);
    std::vector<int> first(count);
    for (int i = 0; i < count; ++i) first[i] = block_.substructures[i];
    return first;
  }

  // Declared first because the libraries are written into it and the host opens those; it is also
  // destroyed last.
  TempFolder folder_;
  std::vector<LibraryFolder> libraries_ = {write_library(folder_ / "user", LibraryKind::User, {}),
                                           write_library(folder_ / "main", LibraryKind::Main, {})};
  Host host_{libraries_};
  radida_result_block block_{};
};

TEST_F(Substructures, AreVotedForByWeight) {
  // The weights 1 and 1/2 give 25, 16, 8 and 0 votes. The last two are reported as absence:
  // -1 / (3 * 0.1589 / 0.8411 + 1) and -1 / (3 / 4 + 1). A rare substructure never is.
  ASSERT_EQ(estimate({kFirstId, kSecondId}, {900, 825}), 0);
  // Percentages are cut towards zero: 0.8630 gives 86 and -0.638 gives -63. Substructure 4 is rare
  // with 8 votes, hence 15; 5 is rare without votes, and 6 is not in the model.
  EXPECT_THAT(values(7), ElementsAre(86, 45, -63, -57, 15, 0, 0));

  // A hit without flags still weighs.
  ASSERT_EQ(estimate({kFirstId, 5}, {900, 825}), 0);
  // ID 5 is not in the index, yet its weight of 1/2 stays in the total, so kFirstId brings 16 of
  // 25 votes instead of all.
  EXPECT_THAT(values(3), ElementsAre(45, 45, -57));
}

TEST_F(Substructures, ReachLegacyHostsToo) {
  std::uint32_t id = kFirstId;
  std::int32_t score = 900;
  radida_hit_list hits{.count = 1, .scores = &score, .numbers = &id};
  radida_search_io io{.library_count = 1,
                      .library_folders = libraries_[1].folder.c_str(),
                      .library_kinds = "\1",
                      .user_folder = "",
                      .hit_list = &hits,
                      .result_block = &block_};
  // The three operations share one io block, and the estimate needs the files that the first one
  // opens.
  for (const auto operation : {RADIDA_OP_OPEN, RADIDA_OP_ESTIMATE_SUBSTRUCTURES, RADIDA_OP_CLOSE}) {
    radida_search(operation, &io);
    EXPECT_EQ(+io.result, 0) << operation;
  }
  // A single hit holds all the weight, so its flags 0 and 1 get the full 25 votes.
  EXPECT_THAT(values(3), ElementsAre(86, 86, -57));
}

TEST_F(Substructures, GetAtMost25VotesFrom25Hits) {
  // 24 hits of weight 0.002 are each rounded up to a tenth of a vote, which makes 26 in all.
  std::vector<std::uint32_t> ids(25, kFirstId);
  std::vector<std::int32_t> scores(25, 230);
  scores[0] = 900;
  ids.push_back(kSecondId);
  scores.push_back(900);
  ASSERT_EQ(estimate(ids, scores), 0);
  // The 26th hit has full weight but is left out: substructure 2, which only kSecondId has, stays
  // without votes.
  EXPECT_THAT(values(3), ElementsAre(86, 86, -57));
}

TEST_F(Substructures, FourAreNeverReported) {
  std::string model;
  // More entries than the 541 results, so the surplus must not be written.
  for (int i = 0; i < 550; ++i) model += kCommon;
  folder_.write("main/FITS", model);
  folder_.write("main/BINSUB", flags_file({317, 540, 541}, {}));
  ASSERT_EQ(estimate({kFirstId}, {500}), 0);

  std::vector<int> expected(541, -57);
  // 317 is flagged by the only hit and would otherwise be 86, so silence overrides votes. Flag 541
  // lies just past the last result.
  for (const int silent : {245, 317, 318, 319}) expected[silent] = 0;
  expected[540] = 86;
  EXPECT_EQ(values(541), expected);
}

TEST_F(Substructures, ModelEndsAtAMalformedEntry) {
  // A zero denominator, missing numbers and a missing slash. Each ends the reading, so the good
  // kCommon behind it is not reached and one entry remains.
  for (const char* heading : {"1 x 1/0 0.5 0.25\n", "1 x 1/4\n", "1 x 1 4 0.5 0.25\n"}) {
    const std::string path =
        folder_.write("fits", "0 x 0/8 0.5 0.25\n" + kCurves + heading + kCurves + kCommon);
    const auto model = chem::read_substructure_model(path);
    ASSERT_EQ(model.value().size(), 1U) << heading;
    // 0/8 is taken as 1/8, so the odds never become zero here.
    EXPECT_EQ(model->front().odds_without_votes, 0.125F);
  }
}

TEST_F(Substructures, FailWithZeroesWhenTheModelOrIndexIsMissing) {
  EXPECT_EQ(estimate({}, {}), RADIDA_E_MISSING_INPUT);
  // Without the flags nobody votes: the common substructures are likely absent, the rare ones 0.
  const std::tuple<std::string, int, std::vector<int>> cases[] = {
      {"main/FITS", -1, {0, 0, 0, 0, 0, 0}},
      {"main/SUBBIN.IN6", -1, {0, 0, 0, 0, 0, 0}},
      {"main/BINSUB", 0, {-57, -57, -57, -57, 0, 0}},
  };
  for (const auto& [name, result, first] : cases) {
    // A good estimate first fills block_, so the zeroes expected later prove that a failing call
    // clears it.
    ASSERT_EQ(estimate({kFirstId}, {900}), 0);
    // Closing makes the next estimate look for the files again instead of using those already
    // open.
    host_.run(RADIDA_CLOSE_FILES);
    ASSERT_TRUE(platform::rename_file(folder_ / name, folder_ / "aside"));
    EXPECT_EQ(estimate({kFirstId}, {900}), result) << name;
    EXPECT_EQ(values(6), first) << name;
    if (result != 0) {
      EXPECT_THAT(values(541), Each(0)) << name;
    }
    // Each case needs the other two files in place, so the name is restored before the next one.
    ASSERT_TRUE(platform::rename_file(folder_ / "aside", folder_ / name));
  }
}

TEST_F(Substructures, ComeFromTheFilesOfTheLibrariesNowOpen) {
  // Uses the main library's model first, so anything kept from it would show after the switch.
  ASSERT_EQ(estimate({kFirstId}, {900}), 0);
  const LibraryFolder other = write_library(folder_ / "other", LibraryKind::Main, {});
  folder_.write("other/fits", kCommon + kCommon);
  folder_.write("other/subbin.in6", read_file(folder_ / "main/SUBBIN.IN6"));
  // The second record is cut short.
  folder_.write("other/binsub", flags_file({1}, {0, 1}).substr(0, 250));

  ASSERT_EQ(host_.open({other}), 0);
  ASSERT_EQ(estimate({kFirstId, kSecondId}, {900, 825}), 0);
  // The cut record still contains its flag bytes, but is ignored as a whole. With it, substructure
  // 0 would get 8 votes and -63, and 1 would get 25 and 86.
  EXPECT_THAT(values(2), ElementsAre(-57, 45));
}

}  // namespace
}  // namespace radida::test
