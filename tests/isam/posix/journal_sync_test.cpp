// What a failed sync of a journal on a network share leaves for other hosts.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "isam/instance.h"
#include "support/temp_folder.h"

namespace radida::isam {
namespace {

bool syncs_fail = false;

Bytes number_key(std::uint32_t number) { return ByteWriter().big_u32(number).take(); }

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
  if (radida::isam::syncs_fail) {
    errno = ENOSPC;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fdatasync, file));
}
#pragma GCC visibility pop
