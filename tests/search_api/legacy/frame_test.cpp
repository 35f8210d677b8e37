// What the legacy entry refuses, and whose callback it calls.
#include <functional>

#include "search_api/legacy/legacy_host.h"
#include "support/library_writer.h"

namespace radida::test {
namespace {

// Checks by result code what the legacy entry refuses, and by a recorded text which progress
// callback it calls. The user library is number 1 in a selection and the CAS-linked one number 2.
// The blocks keep their values from call to call, so a test that spoils one has to put it back
// before the next case. One test leaves the attached blocks aside and passes nearly empty ones.
class LegacyFrame : public LegacyHost {
 protected:
  std::vector<LibraryFolder> libraries = {
      write_library(folder / "user", LibraryKind::User, {{.id = 1, .mw = 10}}),
      write_library(folder / "linked", LibraryKind::CasLinked, {{.id = 1}})};
};

TEST_F(LegacyFrame, OpensOnlyASoundFolderList) {
  EXPECT_EQ(run(RADIDA_OP_READ_SPECTRUM), -102) << "checks come first";
  EXPECT_EQ(run(RADIDA_OP_FIND_CAS_LINKED), -407);
  ASSERT_EQ(open(libraries), 0);
  // Three folders against the library_count of 2 that `open` has left in the block.
  io.library_folders = "a\rb\rc";
  EXPECT_EQ(run(RADIDA_OP_OPEN), -405);
  EXPECT_EQ(run(RADIDA_OP_CLOSE), -407) << "a failed opening has closed the old libraries";
  io.library_kinds = "\2\3";
  EXPECT_EQ(run(RADIDA_OP_OPEN), -103);
  // One kind for two libraries; the count is still 2.
  io.library_kinds = "\2";
  EXPECT_EQ(run(RADIDA_OP_OPEN), -102);
  EXPECT_EQ(open({{folder / "missing", LibraryKind::User}}), -10);
  // After a missing folder closing succeeds, whereas after the malformed list above it gave -407.
  EXPECT_EQ(run(RADIDA_OP_CLOSE), 0);
}

TEST_F(LegacyFrame, RefusesUnsoundBlocks) {
  ASSERT_EQ(open(libraries), 0);
  // Each case spoils sound blocks in one way and names the expected refusal. The selection "\1\3",
  // for instance, asks for a third library where two are open. The two RADIDA_OP_COMPARE cases
  // also fix an order: 50 wanted hits give -409, but with the scores missing as well the answer is
  // -102, so the missing buffer is noticed first.
  const struct {
    std::uint32_t operation;
    std::string_view argument;
    std::function<void()> spoil;
    std::int32_t result;
  } cases[] = {
      {26, "", [] {}, -102},
      {RADIDA_OP_RETIRED, "", [] {}, -11},
      {RADIDA_OP_SET_LEVEL, "2.4 ", [] {}, -102},
      {RADIDA_OP_FIND_BY_NAME, "x", [&] { io.library_selection = ""; }, -401},
      {RADIDA_OP_FIND_BY_CAS, "1", [&] { io.library_selection = "\1\3"; }, -401},
      {RADIDA_OP_FIND_BY_ID, "1-2", [&] { io.hit_list = nullptr; }, -14},
      {RADIDA_OP_READ_SPECTRUM, "",
       [&] {
         io.locator = {1, 8, 2};
       },
       -400},
      {RADIDA_OP_COMPARE, "", [&] { hits.wanted = 50; }, -409},
      {RADIDA_OP_COMPARE, "", [&] { hits.wanted = 50, hits.scores = nullptr; }, -102},
      {RADIDA_OP_PRESEARCH, "", [&] { options.flags = 'N'; }, -102},
      {RADIDA_OP_PRESEARCH, "", [&] { options.flags = 'F'; }, -102},
      {RADIDA_OP_PRESEARCH, "", [&] { options.flags = 'L'; }, -102},
      {RADIDA_OP_PRESEARCH, "", [&] { options = {.flags = 'E' | 0x48000, .precursor_mz = 100}; },
       -102},
      {RADIDA_OP_ADD_KEY_REQUEST, "",
       [&] {
         range = {5, 16, {17}, 0, 3};
       },
       -102},
      {RADIDA_OP_ADD_KEY_REQUEST, "",
       [&] {
         range = {1, 0x40000000, {0}, 1, 9};
       },
       -102},
      {RADIDA_OP_LIST_NAMES, "", [] {}, -403},
      {RADIDA_OP_ALL_LACKING_FEATURE, "00", [] {}, -102},
      {RADIDA_OP_ADD_SPECTRUM, "", [&] { io.file_handle = -1; }, -411},
      {RADIDA_OP_ADD_SPECTRUM, "", [] {}, -409},
      {RADIDA_OP_DELETE_SPECTRUM, "1", [&] { io.library_selection = "\2"; }, -402},
      {RADIDA_OP_BUILD_NAME_SORT, "", [&] { io.library_selection = "\1\2"; }, -102},
      {RADIDA_OP_OPEN_STRUCTURE_FILE, "missing.sdf", [] {}, -600},
  };
  // Taken after the opening, so the copies hold its folder list and its result of 0. The range
  // block is not among them, because the cases that use it assign it whole.
  const auto sound = std::tuple{io, hits, options};
  for (const auto& [operation, argument, spoil, result] : cases) {
    spoil();
    EXPECT_EQ(run(operation, argument), result) << operation;
    std::tie(io, hits, options) = sound;
  }
}

TEST_F(LegacyFrame, NoOperationStumblesOverMissingBlocks) {
  radida_search(RADIDA_OP_OPEN, nullptr);
  radida_search_CLI(RADIDA_OP_OPEN, nullptr);
  ASSERT_EQ(open(libraries), 0);
  for (std::uint32_t operation = 2; operation <= 62; ++operation) {
    for (const char* argument : {"", "1"}) {
      // A fresh writable copy for each call, since an operation may write into its text.
      std::string buffer = argument;
      // The 99 is a mark: an operation that returned without storing a result would leave it
      // there.
      radida_search_io bare{.library_selection = "\1", .text = buffer.data(), .result = 99};
      radida_search(operation, &bare);
      EXPECT_NE(+bare.result, 99) << operation;
    }
  }
}

TEST_F(LegacyFrame, GuardedCallsBringTheirOwnCallback) {
  // Static because a lambda that serves as a plain function pointer cannot capture; cleared
  // because it would outlast a repeated run of the test.
  static std::string heard;
  heard.clear();
  io.progress_callback = [](radida_progress*) { heard = "opening"; };
  ASSERT_EQ(open(libraries), 0);
  io.progress_callback = [](radida_progress*) {
    radida_search_io nested{};
    radida_search_CLI(RADIDA_OP_CLOSE, &nested);
    heard = "call " + std::to_string(+nested.result);
    RADIDA_SEARCH(RADIDA_OP_CLOSE, &nested);
    heard += " " + std::to_string(+nested.result);
  };
  // The unguarded entry keeps to the callback given at the opening, although the block now holds
  // another.
  EXPECT_EQ(run(RADIDA_OP_FIND_BY_WEIGHT, "10"), 0);
  EXPECT_EQ(heard, "opening");
  // Called without `run`, so io.text still points at the "10" of the search before. The nested
  // calls from inside the callback are refused with -15 through both entries.
  radida_search_CLI(RADIDA_OP_FIND_BY_WEIGHT, &io);
  EXPECT_EQ(heard, "call -15 -15");
  heard.clear();
  // With no callback in the block a guarded call stays silent and does not fall back on the one
  // from the opening.
  io.progress_callback = nullptr;
  radida_search_CLI(RADIDA_OP_FIND_BY_WEIGHT, &io);
  EXPECT_EQ(heard, "");
  EXPECT_EQ(+hits.count, 1U);
}

}  // namespace
}  // namespace radida::test
