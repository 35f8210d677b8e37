// Which file systems are taken for shared ones on POSIX.
#include <gtest/gtest.h>

#include "platform/path.h"

namespace radida::platform {
namespace {

TEST(Paths, TakeAFileSystemOfNoKnownLocalKindForShared) {
  // The kernel's own view of a process, which is no file system of disks that we know.
  if (!file_exists("/proc/self/status")) GTEST_SKIP() << "no /proc";
  EXPECT_TRUE(is_on_network_share("/proc/self/status"));
  EXPECT_TRUE(is_on_network_share("/proc/self/none")) << "no file to ask about";
}

}  // namespace
}  // namespace radida::platform
