// How often an index asks the system for the size of its file, that it still sees what another
// writer added, and that what it does itself to the size is not taken for undone.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "isam/instance.h"
#include "support/temp_folder.h"

namespace radida::isam {
namespace {

using Fstat = int (*)(int, struct stat*);

Fstat model_fstat = nullptr;
ino_t watched_index = 0;
long size_asks = 0;

int counted_fstat(int file, struct stat* status) {
  const int code = model_fstat(file, status);
  if (code == 0 && watched_index != 0 && status->st_ino == watched_index) ++size_asks;
  return code;
}

/// The system call by which SQLite's own files learn their size, which it lets a program replace.
class CountedSizes {
 public:
  CountedSizes() : vfs_(sqlite3_vfs_find(nullptr)) {
    model_fstat = reinterpret_cast<Fstat>(vfs_->xGetSystemCall(vfs_, "fstat"));
    if (model_fstat != nullptr) {
      vfs_->xSetSystemCall(vfs_, "fstat", reinterpret_cast<sqlite3_syscall_ptr>(counted_fstat));
    }
  }
  CountedSizes(const CountedSizes&) = delete;
  CountedSizes& operator=(const CountedSizes&) = delete;
  ~CountedSizes() {
    if (model_fstat != nullptr) {
      vfs_->xSetSystemCall(vfs_, "fstat", reinterpret_cast<sqlite3_syscall_ptr>(model_fstat));
    }
  }

  bool active() const { return model_fstat != nullptr; }

 private:
  sqlite3_vfs* vfs_;
};

ino_t inode_at(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

Bytes number_key(std::uint32_t number) { return ByteWriter().big_u32(number).take(); }

TEST(IndexLock, AsksForTheSizeOnceAndSeesTheFileThatAnotherWriterMadeLonger) {
  const test::TempFolder folder;
  const std::string path = folder / "numbers.inu";
  Instance writing;
  Instance reading;
  Index writer = *writing.create(path, {4});
  ASSERT_EQ(writer.add(number_key(0), 1), Error::None);
  ASSERT_EQ(writer.commit(), Error::None);
  writing.release_locks();
  Index reader = *reading.open(path);
  ASSERT_EQ(reader.size().value_or(0), 1U);
  reading.release_locks();

  const CountedSizes counted;
  ASSERT_TRUE(counted.active());
  watched_index = inode_at(path);
  // Each round adds some dozen pages, which only a fresh look at the size shows the reader.
  constexpr std::uint32_t kPerRound = 3000;
  std::uint32_t count = 1;
  for (int round = 0; round < 4; ++round) {
    for (std::uint32_t n = count; n < count + kPerRound; ++n) {
      ASSERT_EQ(writer.add(number_key(n), n + 1), Error::None);
    }
    ASSERT_EQ(writer.commit(), Error::None);
    writing.release_locks();
    count += kPerRound;

    size_asks = 0;
    EXPECT_EQ(reader.size().value_or(0), count);
    const Entry last = reader.last();
    EXPECT_EQ(last.position, count);
    EXPECT_FALSE(last.failed());
    EXPECT_EQ(size_asks, 1) << "round " << round;
    reading.release_locks();
  }
  watched_index = 0;
}

TEST(IndexLock, ARollbackAfterASpillLeavesTheIndexItsLength) {
  const test::TempFolder folder;
  const std::string path = folder / "numbers.inu";
  Instance isam;
  Index writer = *isam.create(path, {4});
  ASSERT_EQ(writer.add(number_key(0), 1), Error::None);
  ASSERT_EQ(writer.commit(), Error::None);
  isam.release_locks();
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  // Far more pages than SQLite's cache holds, so that they spill into the file and make it longer;
  // the rollback must then cut it back to the length that it had.
  for (std::uint32_t n = 1; n < 200000; ++n) {
    ASSERT_EQ(writer.add(number_key(n), n + 1), Error::None);
  }
  writer.rollback();
  isam.release_locks();
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(writer.size().value_or(0), 1U);
}

}  // namespace
}  // namespace radida::isam
