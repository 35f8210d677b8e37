// A host that is killed again and again while it fills one library.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <fstream>
#include <random>

#include "reliability/faulty_disk.h"
#include "reliability/specimen.h"
#include "reliability/trials.h"

namespace radida::test {
namespace {

/// Some three adds.
constexpr int kLatestStep = 1000;

// Keeps one library through several kills, with a list of the spectra that must be whole in it. A
// spectrum joins the list only if its add returned, so one that was cut short is not expected to
// be there.
class KilledHost {
 public:
  KilledHost() { reopen(); }

  // The child adds spectra until the kill and appends one byte to a file after each add that
  // returned. The parent cannot see the child's variables, so it takes the number of finished adds
  // from the size of that file: with `first` at 5, three bytes stand for IDs 5, 6 and 7.
  void add_until_killed(int step) {
    const std::string receipts = temp_.write("receipts", "");
    const std::uint32_t first = highest_id(host_) + 1;
    host_.run(RADIDA_CLOSE_FILES);
    const Ending ending = in_child_process([&] {
      const FaultyDisk disk(Fault::Kill, step);
      for (std::uint32_t id = first;; ++id) {
        ASSERT_EQ(add(host_, {id, 1}), RADIDA_OK);
        // The temporary stream is closed at the end of the statement, so the byte is out of the
        // process before the next add can be killed.
        std::ofstream(receipts, std::ios::app) << '.';
      }
    });
    ASSERT_EQ(ending, Ending::Killed);
    for (std::uint32_t n = 0; n < read_file(receipts).size(); ++n) added_.push_back({first + n, 1});
    reopen();
  }

  /// It may get the ID of the unfinished spectrum, and must then inherit nothing from it.
  void add_next() {
    // Uses another version than the child's spectra, so that leftovers of an unfinished one would
    // differ from what is expected.
    added_.push_back({highest_id(host_) + 1});
    ASSERT_EQ(add(host_, added_.back()), RADIDA_OK);
  }

  void expect_all_added_whole() const {
    for (const Specimen specimen : added_) {
      EXPECT_THAT(faults_of(host_, specimen), testing::IsEmpty()) << "ID " << specimen.id;
    }
  }

 private:
  void reopen() {
    host_.run(RADIDA_CLOSE_LIBRARIES);
    ASSERT_EQ(host_.open({library_}), RADIDA_OK);
  }

  TempFolder temp_;
  Host host_;
  LibraryFolder library_ = create_user_library(temp_ / "lib");
  std::vector<Specimen> added_;
};

TEST(KilledHost, LosesNoSpectrumWhoseAddHadReturned) {
  constexpr int kKillsPerLibrary = 4;
  // The fixed seed gives the same steps on each run, so a failure can be repeated.
  std::mt19937 random(1);
  for (int library = 0; library < short_or_long(1, 50) && !HasFailure(); ++library) {
    KilledHost host;
    for (int kill = 0; kill < kKillsPerLibrary; ++kill) {
      const int step = 1 + static_cast<int>(random() % kLatestStep);
      SCOPED_TRACE(fmt::format("library {}, kill {} at step {}", library, kill, step));
      host.add_until_killed(step);
      host.expect_all_added_whole();
      host.add_next();
    }
    // The last add_next has not been checked inside the loop.
    host.expect_all_added_whole();
  }
}

}  // namespace
}  // namespace radida::test
