// One holder of a file lock at a time, without keeping anybody from the file's bytes.
#include "platform/file_lock.h"

#include <gmock/gmock.h>

#include <chrono>

#include "platform/clock.h"
#include "platform/file.h"
#include "support/temp_folder.h"

namespace radida::platform {
namespace {

using std::chrono::milliseconds;

TEST(FileLock, HasOneHolderAtATime) {
  const test::TempFolder folder;
  const std::string path = folder.write("user.dbu", "records");
  std::optional<FileLock> first = FileLock::take(path, milliseconds(0));
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->holds());

  // The second waits for its patience, and the holder's file is read and written meanwhile.
  constexpr milliseconds kPatience(60);
  const SteadyClock clock;
  const milliseconds start = clock.now();
  EXPECT_FALSE(FileLock::take(path, kPatience));
  EXPECT_GE(clock.now() - start, kPatience);
  std::optional<File> file = File::open(path, OpenMode::Update);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->write_at(0, bytes_of("R")));
  EXPECT_EQ(test::read_file(path), "Records");

  // A lock that is moved keeps holding; one that ends lets the next take it.
  FileLock moved = *std::move(first);
  EXPECT_FALSE(FileLock::take(path, milliseconds(0)));
  { const FileLock ended = std::move(moved); }
  std::optional<FileLock> next = FileLock::take(path, milliseconds(0));
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->holds());
}

TEST(FileLock, OfAMissingFileHoldsNone) {
  const test::TempFolder folder;
  std::optional<FileLock> lock = FileLock::take(folder / "absent.dbu", milliseconds(0));
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->holds());
}

}  // namespace
}  // namespace radida::platform
