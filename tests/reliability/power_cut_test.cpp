// A library that loses power while it is being edited or built.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "reliability/power_cut.h"
#include "reliability/specimen.h"
#include "reliability/trials.h"

namespace radida::test {
namespace {

/// What the host was doing when the power went.
enum class Phase : std::uint8_t {
  Filling,   ///< nothing had been closed yet
  Building,  ///< since the last close or build, nothing had been edited
  Editing,
};

/// The host's notes, which it keeps outside the library: its phase, and the spectra that were
/// there at the last close or build and have not been edited since.
struct Notes {
  Phase phase = Phase::Filling;
  std::vector<Specimen> kept;
};

class PowerLoss : public testing::Test {
 protected:
  /// What a host does from the creation of the library on.
  void work() {
    Notes notes;
    const auto note = [&](Phase phase) {
      notes.phase = phase;
      std::ofstream(notes_path_, std::ios::app) << text_of(notes) << '\n';
    };
    const auto edit = [&](std::int32_t result) {
      ASSERT_EQ(result, RADIDA_OK);
      note(Phase::Editing);
    };
    const auto close_and_reopen = [&](std::vector<Specimen> kept) {
      host_.run(RADIDA_CLOSE_LIBRARIES);
      notes.kept = std::move(kept);
      note(Phase::Building);
      ASSERT_EQ(host_.open({library_}), RADIDA_OK);
    };
    const auto build = [&](std::uint32_t code) {
      ASSERT_EQ(host_.run(code), RADIDA_OK);
      note(Phase::Building);
    };

    ASSERT_EQ(create_user_library(temp_ / "lib").folder, library_.folder);
    ASSERT_EQ(host_.open({library_}), RADIDA_OK);
    for (std::uint32_t id = 1; id <= 3; ++id) ASSERT_EQ(add(host_, {id}), RADIDA_OK);
    close_and_reopen({{1}, {2}, {3}});
    build(RADIDA_BUILD_NAME_SORT);

    // The edits must take the phase along before they start.
    note(Phase::Editing);
    edit(add(host_, {4}));
    edit(remove(host_, {2}));
    edit(replace_by(host_, {3, 1}));
    build(RADIDA_BUILD_EXACT_MASS_INDEX);
    notes.kept = {{1}, {3, 1}, {4}};
    note(Phase::Building);

    note(Phase::Editing);
    for (std::uint32_t id = 5; id <= 6; ++id) edit(add(host_, {id}));
    close_and_reopen({{1}, {3, 1}, {4}, {5}, {6}});
    build(RADIDA_BUILD_LOSS_INDEX);
  }

  int count_writes() {
    const Ending ending = in_child_process([&] {
      const PowerCut cut(empty_library_folder(), INT_MAX, 0);
      work();
      std::ofstream(temp_ / "writes") << cut.writes_made();
    });
    EXPECT_EQ(ending, Ending::Passed);
    int writes = 0;
    std::istringstream(read_file(temp_ / "writes")) >> writes;
    return writes;
  }

  /// Cuts the power at that write and says what came of it.
  std::string cut_at(int write, std::uint32_t seed) {
    std::ofstream(notes_path_, std::ios::trunc).flush();
    const Ending ending = in_child_process([&] {
      const PowerCut cut(empty_library_folder(), write, seed);
      work();
    });
    if (ending != Ending::Killed) return "not cut";

    const Notes notes = last_notes();
    const bool promised = notes.phase == Phase::Building;
    const char* phase = notes.phase == Phase::Filling   ? "filling"
                        : notes.phase == Phase::Editing ? "editing"
                                                        : "building";
    host_.run(RADIDA_CLOSE_LIBRARIES);
    const std::int32_t opened = host_.open({library_});
    if (opened != RADIDA_OK) {
      EXPECT_FALSE(promised) << "the library does not open: " << opened;
      return fmt::format("{}: opening gave {}", phase, opened);
    }

    bool whole = true;
    for (const Specimen specimen : notes.kept) {
      const Faults faults = faults_of(host_, specimen);
      whole &= faults.empty();
      EXPECT_TRUE(faults.empty() || !promised)
          << "ID " << specimen.id << ": " << testing::PrintToString(faults);
    }
    const Specimen next{highest_id(host_) + 1};
    const std::int32_t added = add(host_, next);
    EXPECT_TRUE(added == RADIDA_OK || !promised) << "the next add gave " << added;
    if (added == RADIDA_OK && promised) {
      EXPECT_THAT(faults_of(host_, next), testing::IsEmpty());
    }
    return fmt::format("{}: {}, the next add gave {}", phase,
                       whole ? "all kept spectra whole" : "kept spectra damaged", added);
  }

 private:
  std::string empty_library_folder() const {
    std::filesystem::remove_all(temp_ / "lib");
    std::filesystem::create_directory(temp_ / "lib");
    return temp_ / "lib";
  }

  static std::string text_of(const Notes& notes) {
    std::string text = fmt::format("{} ", static_cast<int>(notes.phase));
    for (const Specimen specimen : notes.kept) {
      text += fmt::format("{} {} ", specimen.id, specimen.version);
    }
    return text;
  }

  Notes last_notes() const {
    std::istringstream lines(read_file(notes_path_));
    std::string line;
    std::string last;
    while (std::getline(lines, line)) last = line;
    Notes notes;
    std::istringstream fields(last);
    int phase = 0;
    if (!(fields >> phase)) return notes;
    notes.phase = static_cast<Phase>(phase);
    for (Specimen specimen{0}; fields >> specimen.id >> specimen.version;) {
      notes.kept.push_back(specimen);
    }
    return notes;
  }

  TempFolder temp_;
  std::string notes_path_ = temp_.write("notes", "");
  Host host_;
  LibraryFolder library_{temp_ / "lib\\", LibraryKind::User};
};

/// Spectra that were there at the last close of the libraries or the end of the last build come
/// through a loss of power that strikes before the next edit. During an edit, the library still
/// opens or gives a result code, and the tally shows what came of it.
TEST_F(PowerLoss, KeepsWhatWasThereAtTheLastCloseOrBuild) {
  const int writes = count_writes();
  ASSERT_GT(writes, 100);
  const int trials = std::min(writes, short_or_long(60, INT_MAX));
  std::map<std::string, int> tally;
  for (int trial = 0; trial < trials && !HasFailure(); ++trial) {
    const int write = 1 + static_cast<int>(static_cast<long long>(trial) * writes / trials);
    SCOPED_TRACE(fmt::format("power cut at write {} of {}", write, writes));
    ++tally[cut_at(write, static_cast<std::uint32_t>(trial))];
  }
  fmt::print("power cuts at {} of {} writes: {}\n", trials, writes, testing::PrintToString(tally));
}

/// A structure copied into the library on its own, with no edit of a spectrum, is on the disk once
/// the libraries are closed: the power goes at the first write after that close.
TEST(PowerLossAfterClose, KeepsAStructureCopiedIntoTheLibrary) {
  TempFolder temp;
  const LibraryFolder library = create_user_library(temp / "lib");
  Host host;
  ASSERT_EQ(host.open({library}), RADIDA_OK);
  ASSERT_EQ(add(host, {1}), RADIDA_OK);
  host.run(RADIDA_CLOSE_LIBRARIES);
  copy_folder(temp / "lib", temp / "saved");

  constexpr Specimen kCopied{2};
  const auto copy_and_close = [&] {
    ASSERT_EQ(host.open({library}), RADIDA_OK);
    StructureRef ref{};
    ASSERT_EQ(transfer_structure(host, kCopied, "0", ref), RADIDA_OK);
    host.run(RADIDA_CLOSE_LIBRARIES);
  };
  int writes = 0;
  ASSERT_EQ(in_child_process([&] {
              const PowerCut cut(temp / "lib", INT_MAX, 0);
              copy_and_close();
              std::ofstream(temp / "writes") << cut.writes_made();
            }),
            Ending::Passed);
  std::istringstream(read_file(temp / "writes")) >> writes;
  ASSERT_GT(writes, 0);

  for (std::uint32_t seed = 0; seed < 16 && !HasFailure(); ++seed) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    copy_folder(temp / "saved", temp / "lib");
    ASSERT_EQ(in_child_process([&] {
                const PowerCut cut(temp / "lib", writes + 1, seed);
                copy_and_close();
                ASSERT_EQ(host.open({library}), RADIDA_OK);
                std::ignore = add(host, {3});
              }),
              Ending::Killed);
    host.run(RADIDA_CLOSE_LIBRARIES);
    ASSERT_EQ(host.open({library}), RADIDA_OK);
    EXPECT_TRUE(is_structure_listed(host, kCopied));
    EXPECT_THAT(faults_of(host, {1}), testing::IsEmpty());
    host.run(RADIDA_CLOSE_LIBRARIES);
  }
}

/// A library made under a root folder opens after the power goes at the first write after that.
TEST(PowerLossAfterClose, KeepsALibraryMadeUnderARoot) {
  TempFolder temp;
  const std::string root = temp / "root";
  const LibraryFolder library{root + "/lib/", LibraryKind::User};
  const auto make = [&] {
    std::filesystem::remove_all(root);
    std::filesystem::create_directory(root);
  };
  const auto create_and_open = [&](Host& host) {
    ASSERT_EQ(CreateUserLibrary(root.c_str(), "lib"), RADIDA_OK);
    ASSERT_EQ(host.open({library}), RADIDA_OK);
  };
  make();
  ASSERT_EQ(in_child_process([&] {
              const PowerCut cut(root, INT_MAX, 0);
              Host host;
              create_and_open(host);
              std::ofstream(temp / "writes") << cut.writes_made();
            }),
            Ending::Passed);
  int writes = 0;
  std::istringstream(read_file(temp / "writes")) >> writes;
  ASSERT_GT(writes, 0);

  for (std::uint32_t seed = 0; seed < 8 && !HasFailure(); ++seed) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    make();
    ASSERT_EQ(in_child_process([&] {
                const PowerCut cut(root, writes + 1, seed);
                Host host;
                create_and_open(host);
                std::ignore = add(host, {1});
              }),
              Ending::Killed);
    Host host;
    EXPECT_EQ(host.open({library}), RADIDA_OK);
    host.run(RADIDA_CLOSE_LIBRARIES);
  }
}

}  // namespace
}  // namespace radida::test
