// One holder of a file lock at a time, without keeping anybody from the file's bytes.
#include "platform/file_lock.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <thread>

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

// A holder that puts a new file in the place of the locked one, or removes it, must not leave the
// writer that waited for it holding the old file while the next one locks the new.
TEST(FileLock, OfAFileThatWasReplacedMovesToTheNewOne) {
  for (const bool replaced : {true, false}) {
    SCOPED_TRACE(replaced ? "replaced" : "removed");
    const test::TempFolder folder;
    const std::string path = folder.write("user.dbu", "old");
    std::optional<FileLock> first = FileLock::take(path, milliseconds(0));
    ASSERT_TRUE(first);

    std::optional<FileLock> waiter;
    std::thread waiting([&] { waiter = FileLock::take(path, milliseconds(10'000)); });
    // Long enough for the waiter to have opened the old file and to be waiting on it.
    std::this_thread::sleep_for(milliseconds(200));
    std::error_code error;
    if (replaced) {
      std::filesystem::rename(folder.write("user.dbu-new", "new"), path, error);
    } else {
      std::filesystem::remove(path, error);
    }
    first.reset();
    waiting.join();
    // Windows refuses to put another file in the place of one that is open.
    if (error) GTEST_SKIP() << "this system keeps an open file in its place: " << error.message();

    ASSERT_TRUE(waiter);
    EXPECT_EQ(waiter->holds(), replaced);
    if (replaced) {
      EXPECT_FALSE(FileLock::take(path, milliseconds(0)));
    }
  }
}

TEST(FileLock, OfAMissingFileHoldsNone) {
  const test::TempFolder folder;
  std::optional<FileLock> lock = FileLock::take(folder / "absent.dbu", milliseconds(0));
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->holds());
}

}  // namespace
}  // namespace radida::platform
