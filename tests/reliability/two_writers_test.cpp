// Two hosts that add to one library at the same time, as a second window or a batch import does.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "reliability/faulty_disk.h"
#include "reliability/specimen.h"
#include "reliability/trials.h"

namespace radida::test {
namespace {

using testing::IsEmpty;

/// Enough writes for some adds, so that a kill strikes in the middle of the work.
constexpr int kLatestStep = 1200;

/// Among hundreds of spectra of one kind, a search by weight lists only a hundred of them.
Faults faults_among_many(const Host& host, Specimen specimen) {
  Faults faults = faults_of(host, specimen);
  std::erase(faults, "search L");
  return faults;
}

class TwoWriters {
 public:
  TwoWriters() { reopen(); }

  /// Both writers add `count` spectra, one the odd IDs and the other the even ones. The first dies
  /// at `step` when that is not 0. Gives their endings.
  std::vector<Ending> add_at_once(int count, int step = 0) {
    host_.run(RADIDA_CLOSE_FILES);
    const std::vector<Ending> endings = in_child_processes({
        [&] { add_every_other(1, count, step); },
        [&] { add_every_other(2, count, 0); },
    });
    reopen();
    return endings;
  }

  /// The result of each add that returned, by ID.
  std::map<std::uint32_t, std::int32_t> results() const {
    std::map<std::uint32_t, std::int32_t> found;
    std::istringstream lines(read_file(receipts_));
    std::uint32_t id = 0;
    std::int32_t result = 0;
    while (lines >> id >> result) found[id] = result;
    return found;
  }

  /// Counts the results of each code, for a message.
  std::string tally() const {
    std::map<std::int32_t, int> counts;
    for (const auto& [id, result] : results()) ++counts[result];
    std::string text;
    for (const auto& [result, count] : counts) text += fmt::format(" {}: {}", result, count);
    return text;
  }

  void expect_added_whole() const {
    for (const auto& [id, result] : results()) {
      if (result == RADIDA_OK) {
        EXPECT_THAT(faults_among_many(host_, {id}), IsEmpty()) << "ID " << id;
      }
    }
  }

  /// Every index agrees with the data records when the ID index holds what the data file does.
  std::int32_t entry_count() const { return GetNumberOfEntries(library_.folder.c_str()); }

  Host& host() { return host_; }

 private:
  void reopen() {
    host_.run(RADIDA_CLOSE_LIBRARIES);
    ASSERT_EQ(host_.open({library_}), RADIDA_OK);
  }

  void add_every_other(std::uint32_t first, int count, int step) {
    // Two hosts share no user folder, where each keeps its drawn structure before the add.
    const std::string user_folder = temp_ / fmt::format("user{}", first);
    std::filesystem::create_directory(user_folder);
    host_.libraries().settings().user_folder = user_folder + '/';
    std::optional<FaultyDisk> disk;
    if (step != 0) disk.emplace(Fault::Kill, step);
    for (int n = 0; n < count; ++n) {
      const std::uint32_t id = first + 2 * static_cast<std::uint32_t>(n);
      const std::int32_t result = add(host_, {id});
      // One line in one write, so that the two writers' lines do not mix.
      std::ofstream(receipts_, std::ios::app) << fmt::format("{} {}\n", id, result) << std::flush;
    }
  }

  TempFolder temp_;
  Host host_;
  LibraryFolder library_ = create_user_library(temp_ / "lib");
  std::string receipts_ = temp_.write("receipts", "");
};

TEST(TwoWriters, AddingAtOnceLosesNothing) {
  const int count = short_or_long(25, 150);
  TwoWriters writers;
  EXPECT_THAT(writers.add_at_once(count), testing::Each(Ending::Passed));

  const auto results = writers.results();
  ASSERT_EQ(results.size(), 2U * count);
  for (const auto& [id, result] : results) {
    EXPECT_EQ(result, RADIDA_OK) << "ID " << id << "; all results:" << writers.tally();
  }
  writers.expect_added_whole();
  EXPECT_EQ(writers.entry_count(), 2 * count);
  EXPECT_EQ(highest_id(writers.host()), 2U * count);
}

TEST(TwoWriters, OneThatDiesLeavesTheOtherGoingOn) {
  const int count = short_or_long(15, 150);
  std::mt19937 random(2);
  for (int trial = 0; trial < short_or_long(2, 10) && !testing::Test::HasFailure(); ++trial) {
    const int step = 1 + static_cast<int>(random() % kLatestStep);
    SCOPED_TRACE(fmt::format("trial {}, the first writer dies at step {}", trial, step));
    TwoWriters writers;
    const std::vector<Ending> endings = writers.add_at_once(count, step);
    EXPECT_EQ(endings.at(0), Ending::Killed);
    EXPECT_EQ(endings.at(1), Ending::Passed);

    int survivors_adds = 0;
    for (const auto& [id, result] : writers.results()) {
      if (id % 2 == 0) {
        EXPECT_EQ(result, RADIDA_OK) << "ID " << id << "; all results:" << writers.tally();
        ++survivors_adds;
      }
    }
    EXPECT_EQ(survivors_adds, count);
    writers.expect_added_whole();
    const std::uint32_t next = highest_id(writers.host()) + 1;
    EXPECT_EQ(add(writers.host(), {next}), RADIDA_OK);
    EXPECT_THAT(faults_among_many(writers.host(), {next}), IsEmpty());
  }
}

}  // namespace
}  // namespace radida::test
