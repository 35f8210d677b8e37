// Which file systems are taken for shared ones on POSIX, and what opening a file tells there.
#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/folder_listing.h"
#include "platform/path.h"
#include "support/temp_folder.h"

namespace radida::platform {
namespace {

TEST(Paths, TakeAFileSystemOfNoKnownLocalKindForShared) {
  // The kernel's own view of a process, which is no file system of disks that we know.
  if (!file_exists("/proc/self/status")) GTEST_SKIP() << "no /proc";
  EXPECT_TRUE(is_on_network_share("/proc/self/status"));
  EXPECT_TRUE(is_on_network_share("/proc/self/none")) << "no file to ask about";
}

TEST(Files, TellTheSizeThatTheyOpenedWith) {
  const test::TempFolder folder;
  const std::string path = folder.write("data", "first");
  std::optional<File> file = File::open(path, OpenMode::Update);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size_at_open(), 5U);
  ASSERT_TRUE(file->write_at(5, bytes_of("s")));
  EXPECT_EQ(file->size(), 6U);
  EXPECT_EQ(file->size_at_open(), 5U);
  EXPECT_EQ(File::open(folder / "new", OpenMode::Create)->size_at_open(), 0U);
}

TEST(Files, OfOneFolderAreFoundMissingByOneListing) {
  const test::TempFolder folder;
  folder.write("Data", "first");
  FolderListing listing;
  EXPECT_TRUE(File::open_existing(folder / "Data", OpenMode::Read, listing).ok());
  EXPECT_FALSE(listing.is_known()) << "a name that is there as spelt needs no listing";

  EXPECT_EQ(File::open_existing(folder / "missing", OpenMode::Read, listing).error(),
            OpenFailure::Absent);
  ASSERT_TRUE(listing.is_known());
  EXPECT_TRUE(File::open_existing(folder / "DATA", OpenMode::Update, listing).ok());
  // The listing alone answers for a name that it lacks: nothing may add files meanwhile.
  folder.write("late", "second");
  EXPECT_EQ(File::open_existing(folder / "late", OpenMode::Read, listing).error(),
            OpenFailure::Absent);
  EXPECT_TRUE(File::open_existing(folder / "late", OpenMode::Read).ok());
}

}  // namespace
}  // namespace radida::platform
