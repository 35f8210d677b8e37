// What a call that answers 0 has done although one of its writes failed, and what it mends later.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>

#include "reliability/faulty_disk.h"
#include "reliability/specimen.h"
#include "reliability/trials.h"

namespace radida::test {
namespace {

// Fails one write at a time and looks at the calls that still answer RADIDA_OK. The fixture stores
// kOld and saves the folder; each trial starts from that copy, so the damage of one trial does not
// reach the next. Both loops move the failing step on by one and end after the trial in which the
// disk made fewer steps than that. The FaultyDisk lives just around the call under trial, so that
// the checks, and the calls that mend, meet a working disk.
constexpr Specimen kOld{1};
constexpr Specimen kNew{2};
constexpr Specimen kNext{3};

class Success : public testing::Test {
 protected:
  Success() {
    reopen();
    EXPECT_EQ(add(host, kOld), RADIDA_OK);
    host.run(RADIDA_CLOSE_FILES);
    copy_folder(temp / "lib", temp / "saved");
  }

  void reopen() {
    host.run(RADIDA_CLOSE_LIBRARIES);
    ASSERT_EQ(host.open({library}), RADIDA_OK);
  }

  // Files are closed before the folder is replaced under the host, and the reopening makes it
  // start from the copied files.
  void restore() {
    host.run(RADIDA_CLOSE_FILES);
    copy_folder(temp / "saved", temp / "lib");
    reopen();
  }

  /// The entry number that a search for the identical structure finds in the library; 0 for none.
  std::int32_t found_twin(Specimen specimen) {
    // A failed search also gives 0, so the callers cannot tell it from a missing twin.
    const Sketch sketch = specimen.sketch();
    StructureRecord drawing = sketch.drawing();
    radida_request request = host.request(sketch.name);
    request.library_kinds[0] = RADIDA_USER_LIBRARY;
    request.structure = &drawing;
    if (newsearch(&request, RADIDA_FIND_IDENTICAL_STRUCTURE) != RADIDA_OK) return 0;
    return request.ref_locator.number;
  }

  // Stands first because the library is created inside it, and because the host is then destroyed
  // before the folder.
  TempFolder temp;
  Host host;
  LibraryFolder library = create_user_library(temp / "lib");
};

TEST_F(Success, TheNextAddOrCopyIndexesAStructureWhoseIndexingFailed) {
  int left_unindexed = 0;
  bool reached = true;
  for (int step = 1; reached && !HasFailure(); ++step) {
    SCOPED_TRACE(fmt::format("the write at step {} fails", step));
    restore();
    StructureRef ref{};
    std::int32_t answer = 0;
    {
      const FaultyDisk disk(Fault::OneFailure, step);
      answer = transfer_structure(host, kNew, "0", ref);
      reached = disk.steps_made() >= step;
    }
    if (answer != RADIDA_OK) continue;
    // Counted and not reported: a transfer may answer RADIDA_OK with its index behind, as long as
    // the next call catches up.
    if (found_twin(kNew) != ref.number) ++left_unindexed;

    // Even steps mend by adding another spectrum, odd ones by transferring the same structure
    // again, so both ways are tried at different points of failure.
    if (step % 2 == 0) {
      ASSERT_EQ(edit(host, RADIDA_ADD_SPECTRUM, 0, *kNext.spectrum(), RADIDA_KEEP_ID), RADIDA_OK);
    } else {
      // Found as the twin that it is, and not stored again.
      StructureRef again{};
      ASSERT_EQ(transfer_structure(host, kNew, "0", again), RADIDA_OK);
      EXPECT_EQ(+again.number, +ref.number);
    }
    EXPECT_EQ(found_twin(kNew), ref.number);
    EXPECT_TRUE(is_structure_listed(host, kNew));
    EXPECT_TRUE(is_structure_listed(host, kOld));
  }
  // Else the trial would not have seen the indexes fall behind.
  EXPECT_GT(left_unindexed, 0);
}

TEST_F(Success, OfRemovingALibraryLeavesNoneOfItsFiles) {
  const std::string folder = temp / "lib";
  int failed = 0;
  bool reached = true;
  for (int step = 1; reached && !HasFailure(); ++step) {
    SCOPED_TRACE(fmt::format("the step {} fails", step));
    restore();
    std::int32_t answer = 0;
    {
      const FaultyDisk disk(Fault::OneFailure, step);
      answer = host.run(RADIDA_DELETE_LIBRARY);
      reached = disk.steps_made() >= step;
    }
    // A removal that reports its failure may leave files behind; the promise holds for RADIDA_OK
    // alone.
    if (answer != RADIDA_OK) {
      ++failed;
      continue;
    }
    for (const char* name :
         {"user.dbu", "user.inu", "usrstruc.db", "usrstptr.dbu", "usrstcrc.inu"}) {
      EXPECT_FALSE(std::filesystem::exists(folder + '/' + name)) << name;
    }
  }
  EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace radida::test
