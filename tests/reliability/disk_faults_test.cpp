// Each change to a library, with a fault at each of its steps in turn.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "isam/instance.h"
#include "reliability/faulty_disk.h"
#include "reliability/specimen.h"
#include "reliability/trials.h"
#include "support/temp_folder.h"

namespace radida::test {
namespace {

using testing::IsSubsetOf;

// The fixture's constructor adds IDs 1 to 4, so kOld is already in the library and kEdited is
// another version under the same ID 3. kNew and kNext have IDs that the fixture leaves unused.
constexpr Specimen kOld{3};
constexpr Specimen kEdited{3, 1};
constexpr Specimen kNew{5};
constexpr Specimen kNext{6};

constexpr struct {
  Fault fault;
  const char* name;
  double offset;  ///< how far through the steps a single trial is
} kFaults[] = {{Fault::OneFailure, "one failure", 0.6},
               {Fault::FullDisk, "full disk", 0.8},
               {Fault::Kill, "kill", 0.7}};

/// What a change gave, or nothing when the host was killed.
using Answer = std::optional<std::int32_t>;

// Runs one change on a small library under each kind of fault. at_each_step saves the library and
// user folders and counts the change's disk steps; each trial then restores both folders, repeats
// the change with a fault and passes the answer to a check. The FaultyDisk is gone by the time a
// check runs, so whatever the check itself does to the library meets no fault.
class DiskFaults : public testing::Test {
 protected:
  /// The deleted spectrum leaves free slots and free records for the changes to use.
  DiskFaults() {
    reopen();
    // An ASSERT macro cannot be used in a constructor, so these are EXPECTs. A failure here still
    // makes HasFailure() true, and at_each_step then runs no trials.
    for (std::uint32_t id = 1; id <= 4; ++id) EXPECT_EQ(add(host, {id}), RADIDA_OK);
    EXPECT_EQ(remove(host, {2}), RADIDA_OK);
  }

  void reopen() {
    host.run(RADIDA_CLOSE_LIBRARIES);
    ASSERT_EQ(host.open({library}), RADIDA_OK);
  }

  /// Runs `change` on the library as it is now, once for each fault and step, and then `check`.
  /// Unless it was killed, the host carries on without reopening the library.
  void at_each_step(const std::function<std::int32_t()>& change,
                    const std::function<void(Answer)>& check) {
    // The saved state is whatever the test has prepared up to this call, so anything done before
    // it is part of every trial's starting point and is not counted among the steps.
    host.run(RADIDA_CLOSE_FILES);
    copy_folder(temp / "lib", temp / "saved-lib");
    copy_folder(host.user_folder().path(), temp / "saved-user");
    const int steps = count_steps(change);

    // If the count gave no steps, there are no trials either, and the division by `trials` below
    // is never reached.
    const int trials = std::min(steps, short_or_long(1, INT_MAX));
    for (const auto& [fault, name, offset] : kFaults) {
      fault_ = fault;
      std::map<std::string, int> tally;
      // A failure stops the trials of the faults that follow as well, because HasFailure() covers
      // the whole test.
      for (int trial = 0; trial < trials && !HasFailure(); ++trial) {
        // A single trial over 10 steps with offset 0.6 gives 1 + int(6.0), step 7. With as many
        // trials as steps, trial 3 gives 1 + int(3.6), step 4, so each step from 1 to the last is
        // hit once. An offset has to stay below 1, or the last trial would go past the last step.
        const int step = 1 + static_cast<int>((trial + offset) * steps / trials);
        restore();
        const Answer answer = answer_with_fault(step, change);
        const std::string outcome = answer ? fmt::format("result {}", *answer) : "killed";
        SCOPED_TRACE(fmt::format("{} at step {} of {}: {}", name, step, steps, outcome));
        check(answer);
        ++tally[outcome];
      }
      fmt::print("{} at {} of {} steps: {}\n", name, trials, steps, testing::PrintToString(tally));
    }
  }

  // With nothing excused, only an empty set of faults passes. An excused fault may be present but
  // does not have to be.
  void expect_whole(Specimen specimen, const Faults& excused = {}) {
    EXPECT_THAT(faults_of(host, specimen), IsSubsetOf(excused)) << "ID " << specimen.id;
  }

  void expect_bystanders_whole(const Faults& excused = {}) {
    for (const Specimen bystander : bystanders) expect_whole(bystander, excused);
  }

  // Shows that the library can still be used, whatever the change left of kOld and kNew. kNext is
  // added first, so it may take up space that a failed change left in disorder, and it must stay
  // whole while the other two are removed. The last checks come after reopening, so they rest on
  // what reached the disk and not on what the host remembers.
  void expect_library_in_working_order() {
    expect_bystanders_whole();
    ASSERT_EQ(add(host, kNext), RADIDA_OK);
    expect_whole(kNext);
    for (const Specimen changed : {kOld, kNew}) {
      // It may report keys that it did not find.
      remove(host, changed);
      EXPECT_FALSE(has_id(host, changed.id));
    }
    reopen();
    expect_whole(kNext);
    expect_bystanders_whole();
  }

  /// A disk that stays full does not let an edit take back what it has committed.
  bool can_undo() const { return fault_ == Fault::OneFailure; }

  /// An index is out of use only while its file is missing, and building again mends that.
  void try_build(std::uint32_t code, const Faults& while_missing, const std::string& file) {
    const auto build = [&] { return host.run(code); };
    at_each_step(build, [&](Answer answer) {
      // Looked up before the second build below, which would put the file in place and hide what
      // the fault had left.
      const bool missing = !std::filesystem::exists(temp / ("lib/" + file));
      EXPECT_FALSE(missing && answer == RADIDA_OK);
      expect_bystanders_whole(missing ? while_missing : Faults{});
      // An empty Answer compares unequal to RADIDA_OK, so a killed build is repeated here too.
      if (answer != RADIDA_OK) {
        ASSERT_EQ(build(), RADIDA_OK);
      }
      reopen();
      expect_whole(kOld);
      EXPECT_TRUE(is_structure_listed(host, kOld));
    });
  }

  void try_add() {
    // Taken before at_each_step saves the folders, so anything this call stores is there again in
    // every trial.
    const StructureRef drawn = drawn_spectrum(host, kNew)->structure_ref;
    OwnedSpectrum spectrum;
    const auto change = [&] {
      // Filled afresh on each run, because the edit writes into the spectrum: the check reads its
      // structure_ref afterwards. That is also why it is declared outside the lambda.
      spectrum = kNew.spectrum();
      spectrum->structure_ref = drawn;
      return edit(host, RADIDA_ADD_SPECTRUM, 0, *spectrum, RADIDA_KEEP_ID);
    };
    at_each_step(change, [&](Answer answer) {
      if (answer == RADIDA_OK) {
        // An add goes on without a structure that cannot be copied, and says so.
        expect_whole(kNew, spectrum->structure_ref.number == 0 ? Faults{"structure"} : Faults{});
      } else if (can_undo()) {
        EXPECT_FALSE(has_id(host, kNew.id));
      }
      expect_library_in_working_order();
    });
  }

  void try_delete() {
    const auto change = [&] { return remove(host, kOld); };
    at_each_step(change, [&](Answer answer) {
      // These two errors come with a delete that has taken effect, so the ID must be gone as it is
      // after RADIDA_OK. With a single failure, any other error must leave kOld whole.
      if (answer == RADIDA_OK || answer == RADIDA_E_RECORD_NOT_RELEASED ||
          answer == RADIDA_E_USER_LOG_FAILED) {
        EXPECT_FALSE(has_id(host, kOld.id));
      } else if (can_undo()) {
        expect_whole(kOld);
      }
      expect_library_in_working_order();
    });
  }

  void remove_bystanders() {
    // The member is emptied before the first removal, so later calls of expect_bystanders_whole
    // look for none of them. The loop runs over the old list that std::exchange returns.
    for (const Specimen bystander : std::exchange(bystanders, {})) {
      ASSERT_EQ(remove(host, bystander), RADIDA_OK);
    }
  }

  // ID 2 is missing because the constructor deletes it, and ID 3 because it is the one that the
  // tests change.
  std::vector<Specimen> bystanders = {{1}, {4}};
  TempFolder temp;
  Host host;
  // Its initializer uses `temp`, which therefore has to be declared earlier.
  LibraryFolder library = create_user_library(temp / "lib");

 private:
  void restore() {
    host.run(RADIDA_CLOSE_LIBRARIES);
    copy_folder(temp / "saved-lib", temp / "lib");
    copy_folder(temp / "saved-user", host.user_folder().path());
    reopen();
  }

  // The fault is set for step INT_MAX, which is not reached, so the change runs undisturbed and is
  // only counted. restore() comes first, to keep its own copying out of the count. steps_made()
  // has to be read while `disk` lives, since its destructor discards the plan.
  int count_steps(const std::function<std::int32_t()>& change) {
    restore();
    const FaultyDisk disk(Fault::OneFailure, INT_MAX);
    EXPECT_EQ(change(), RADIDA_OK);
    EXPECT_GT(disk.steps_made(), 0);
    return disk.steps_made();
  }

  Answer answer_with_fault(int step, const std::function<std::int32_t()>& change) {
    const auto faulty_change = [&] {
      const FaultyDisk disk(fault_, step);
      const std::int32_t result = change();
      // Fewer steps than `step` would mean that the fault never struck and the trial had tested
      // nothing.
      EXPECT_GE(disk.steps_made(), step);
      return result;
    };
    // SIGKILL ends the process that makes the step, so this fault needs a child. The child's
    // answer and variables are lost with it, and the parent reopens the library to see the files
    // as the child left them.
    if (fault_ != Fault::Kill) return faulty_change();
    EXPECT_EQ(in_child_process(faulty_change), Ending::Killed);
    reopen();
    return std::nullopt;
  }

  // Set by at_each_step before the trials of each fault; can_undo and answer_with_fault read it.
  Fault fault_ = Fault::OneFailure;
};

TEST_F(DiskFaults, Add) { try_add(); }

TEST_F(DiskFaults, AddThatCreatesFiles) {
  remove_bystanders();
  // This was the last spectrum left, so the add starts from a library without any.
  ASSERT_EQ(remove(host, kOld), RADIDA_OK);
  try_add();
}

TEST_F(DiskFaults, Delete) { try_delete(); }

TEST_F(DiskFaults, DeleteThatRemovesFiles) {
  remove_bystanders();
  try_delete();
}

TEST_F(DiskFaults, Replace) {
  const OwnedSpectrum edited = edited_spectrum(host, kEdited);
  const auto change = [&] {
    OwnedSpectrum spectrum = kEdited.spectrum();
    spectrum->structure_ref = edited->structure_ref;
    spectrum->locator = edited->locator;
    return edit(host, RADIDA_REPLACE_SPECTRUM, 0, *spectrum);
  };
  const auto has_record = [&](Specimen version) {
    // A version counts as present if its record reads correctly, even if other parts of it do not.
    return std::ranges::count(misread_parts(host, version), "record") == 0;
  };
  at_each_step(change, [&](Answer answer) {
    // An empty Answer is less than any value, so a killed replacement does not enter this branch
    // but ends in the last one.
    if (answer >= RADIDA_OK) {
      expect_whole(kEdited, {"structure"});
    } else if (answer == RADIDA_E_REPLACED_WITHOUT_STATUS) {
      expect_whole(kEdited, {"evaluation"});
    } else if (can_undo()) {
      expect_whole(kOld);
    } else {
      // Neither version has to be whole after a full disk or a kill, but the record of at least
      // one must have survived.
      EXPECT_TRUE(has_record(kOld) || has_record(kEdited));
    }
    expect_library_in_working_order();
  });
}

TEST_F(DiskFaults, CopyStructure) {
  for (const int store : {0, int{RADIDA_TO_USER_STRUCTURES}}) {
    const std::string target = std::to_string(store);
    StructureRef earlier{};
    StructureRef ref{};
    // Copied before the trials, to show that a fault while copying kNew does no harm to a
    // structure already in the same store.
    ASSERT_EQ(transfer_structure(host, kOld, target, earlier), RADIDA_OK);
    const auto copy = [&] { return transfer_structure(host, kNew, target, ref); };
    at_each_step(copy, [&](Answer answer) {
      if (answer != RADIDA_OK) {
        // Runs without a fault and fills `ref`, which a killed child could not pass back.
        ASSERT_EQ(copy(), RADIDA_OK);
      }
      EXPECT_TRUE(is_structure_of(host, kNew, ref));
      EXPECT_TRUE(is_structure_of(host, kOld, earlier));
      // Only a killed host leaves a torn entry in the way.
      EXPECT_TRUE(store != 0 || !answer || is_structure_listed(host, kNew));
      expect_bystanders_whole();
    });
  }
}

TEST_F(DiskFaults, BuildStructureIndexes) {
  // The saved copy then lacks this file, so each trial builds it from nothing.
  std::filesystem::remove(temp / "lib/usrstptr.dbu");
  try_build(RADIDA_BUILD_STRUCTURE_INDEXES, {}, "usrstptr.dbu");
}

TEST_F(DiskFaults, BuildNameSort) {
  try_build(RADIDA_BUILD_NAME_SORT, {"name list", "alphabetic name list"}, "alnumnam.inu");
}

TEST_F(DiskFaults, BuildExactMasses) {
  try_build(RADIDA_BUILD_EXACT_MASS_INDEX, {}, "exactmw.inu");
}

TEST_F(DiskFaults, BuildRetentionIndexes) { try_build(RADIDA_BUILD_RI_INDEX, {}, "rivalues.inu"); }

TEST_F(DiskFaults, BuildInchikeys) { try_build(RADIDA_BUILD_INCHIKEY_INDEX, {}, "inchikey.inu"); }

TEST_F(DiskFaults, BuildLosses) {
  try_build(RADIDA_BUILD_LOSS_INDEX, {"search H", "search L"}, "loss_am0.inu");
}

TEST_F(DiskFaults, BuildAccuratePeaks) {
  // Built once beforehand, so each trial builds over an index that already exists.
  ASSERT_EQ(host.run(RADIDA_BUILD_ACCURATE_MZ_INDEX), RADIDA_OK);
  try_build(RADIDA_BUILD_ACCURATE_MZ_INDEX, {}, "peak_em1.inu");
}

/// Keys spread over the whole index, so that a commit changes pages all through it.
Bytes index_key(std::uint32_t number) {
  // The product wraps at 32 bits and its four bytes, lowest first, are laid down twice; the last
  // byte is then replaced by the low byte of the number. Number 1 gives B1 79 37 9E B1 79 37 01.
  // The multiplier is odd, so different numbers have different products and no two keys are equal.
  Bytes key(8);
  for (std::size_t i = 0; i < key.size(); ++i) {
    key[i] = static_cast<std::byte>((number * 2654435761U) >> (i % 4 * 8));
  }
  key.back() = static_cast<std::byte>(number);
  return key;
}

std::set<std::pair<std::string, std::uint32_t>> all_keys(isam::Instance& isam,
                                                         const std::string& path) {
  std::set<std::pair<std::string, std::uint32_t>> keys;
  auto index = isam.open(path);
  if (!index) {
    ADD_FAILURE() << "the index does not open";
    return keys;
  }
  isam::Entry entry = index->first();
  for (; entry; entry = index->next()) keys.emplace(text_of(entry.key), entry.position);
  // The loop ends in the same way at the end of the index and at a read error; only failed() tells
  // them apart.
  EXPECT_FALSE(entry.failed()) << "the index cannot be read to its end";
  return keys;
}

// A full disk still lets a file be overwritten where it has room already, and the commit that
// finds no room for the index to grow must leave it as it was.
TEST(FullDisk, LeavesAnIndexAsItWasOrCommitted) {
  constexpr std::uint32_t kKept = 2000;
  constexpr std::uint32_t kAdded = 400;
  const TempFolder temp;
  const std::string folder = temp / "lib";
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/keys.inu";
  {
    isam::Instance isam;
    auto index = isam.create(path, {.key_length = 8});
    for (std::uint32_t number = 1; number <= kKept; ++number) {
      ASSERT_EQ(index->add(index_key(number), number), isam::Error::None);
    }
    ASSERT_EQ(index->commit(), isam::Error::None);
  }
  copy_folder(folder, temp / "saved");
  isam::Instance reader;
  const auto before = all_keys(reader, path);

  const auto commit_with_fault = [&](Fault fault, int step) {
    // The reader lives through all trials, so it has to let go of the file before the saved one is
    // copied over it.
    reader.close_idle_files();
    copy_folder(temp / "saved", folder);
    isam::Instance isam;
    auto index = isam.open(path, isam::Access::Write);
    for (std::uint32_t number = kKept + 1; number <= kKept + kAdded; ++number) {
      EXPECT_EQ(index->add(index_key(number), number), isam::Error::None);
    }
    // Starts after the adds, so only the writes of the commit, and of a rollback after it, are
    // counted. The rollback has to manage on the faulty disk too.
    const FaultyDisk disk(fault, step, Steps::Writes);
    const isam::Error committed = index->commit();
    if (committed != isam::Error::None) index->rollback();
    return std::pair(committed, disk.steps_made());
  };
  const int steps = commit_with_fault(Fault::OneFailure, INT_MAX).second;
  for (int step = 1; step <= steps; ++step) {
    SCOPED_TRACE(fmt::format("write {} of {}", step, steps));
    // The write numbered `step` is refused. After it, writes that stay within a file's present
    // length go through and are not counted.
    const isam::Error committed = commit_with_fault(Fault::NoRoom, step).first;
    const auto after = all_keys(reader, path);
    if (committed != isam::Error::None) {
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(after.size(), before.size() + kAdded);
    }
  }
}

}  // namespace
}  // namespace radida::test
