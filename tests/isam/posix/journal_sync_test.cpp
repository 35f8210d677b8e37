// What a failed sync of a journal on a network share leaves for other hosts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "isam/instance.h"
#include "platform/path.h"
#include "support/temp_folder.h"

namespace radida::isam {
namespace {

bool syncs_fail = false;
// Syncs of this file alone: SQLite also syncs the folder of a journal that it has just opened.
std::string counted_file;
std::uint64_t syncs = 0;

void count_sync(int file) {
  struct stat synced {};
  struct stat counted {};
  if (fstat(file, &synced) == 0 && stat(counted_file.c_str(), &counted) == 0 &&
      synced.st_dev == counted.st_dev && synced.st_ino == counted.st_ino) {
    ++syncs;
  }
}

Bytes number_key(std::uint32_t number) { return ByteWriter().big_u32(number).take(); }

TEST(SharedJournal, IsSyncedBeforeEachUnlockOnlyWhereItMayBeShared) {
  const test::TempFolder folder;
  const std::string path = folder / "numbers.inu";
  counted_file = path + "-journal";
  for (const bool is_shared : {false, true}) {
    SCOPED_TRACE(is_shared ? "shared" : "local");
    Instance isam(is_shared ? +[](std::string_view) { return true; }
                            : +[](std::string_view) { return false; });
    const std::uint64_t before = syncs;
    {
      Index writer = *isam.create(path, {4});
      for (std::uint32_t n = 1; n <= 3; ++n) {
        ASSERT_EQ(writer.add(number_key(n), n), Error::None);
        ASSERT_EQ(writer.commit(), Error::None);
        EXPECT_EQ(syncs - before, is_shared ? n : 0);
      }
      // Nothing more where nothing was written to the journal, nor where it is only emptied.
      EXPECT_EQ(*writer.size(), 3U);
      isam.release_locks();
      ASSERT_EQ(writer.commit(), Error::None);
    }
    isam.close_idle_files();
    EXPECT_EQ(test::read_file(path + "-journal").size(), 0U);
    EXPECT_EQ(syncs - before, is_shared ? 3 : 0);
    ASSERT_TRUE(platform::remove_file(path));
  }
  counted_file.clear();
}

TEST(SharedJournal, IsEmptiedWhereItsSyncFailsAfterACommit) {
  const test::TempFolder folder;
  const std::string path = folder / "numbers.inu";
  Instance shared(+[](std::string_view) { return true; });
  Index writer = *shared.create(path, {4});
  ASSERT_EQ(writer.add(number_key(1), 1), Error::None);
  ASSERT_EQ(writer.commit(), Error::None);
  ASSERT_EQ(writer.add(number_key(2), 2), Error::None);
  syncs_fail = true;
  const Error committed = writer.commit();
  syncs_fail = false;
  // The commit is whole in the index, so it must be reported as done, and the journal that the
  // server may hold with a live header must be gone.
  EXPECT_EQ(committed, Error::None);
  EXPECT_EQ(test::read_file(path + "-journal").size(), 0U);
  const std::string copy = folder.write("copy.inu", test::read_file(path));
  Instance other;
  EXPECT_EQ(*other.open(copy)->size(), 2U);
}

}  // namespace
}  // namespace radida::isam

#pragma GCC visibility push(default)
extern "C" int fdatasync(int file) {
  radida::isam::count_sync(file);
  if (radida::isam::syncs_fail) {
    errno = ENOSPC;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fdatasync, file));
}
#pragma GCC visibility pop
