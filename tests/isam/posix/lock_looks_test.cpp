// What an index asks the system each time that it is locked, and that it still sees what another
// writer did.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "isam/instance.h"
#include "support/temp_folder.h"

namespace radida::isam {
namespace {

using Fstat = int (*)(int, struct stat*);
using Stat = int (*)(const char*, struct stat*);

Fstat model_fstat = nullptr;
Stat model_stat = nullptr;
ino_t watched_index = 0;
long size_asks = 0;
long log_looks = 0;

int counted_fstat(int file, struct stat* status) {
  const int code = model_fstat(file, status);
  if (code == 0 && watched_index != 0 && status->st_ino == watched_index) ++size_asks;
  return code;
}

int counted_stat(const char* path, struct stat* status) {
  if (std::string_view(path).ends_with("-wal")) ++log_looks;
  return model_stat(path, status);
}

/// The system calls by which SQLite's own files learn their size and whether a file is there,
/// which it lets a program replace.
class CountedLooks {
 public:
  CountedLooks() : vfs_(sqlite3_vfs_find(nullptr)) {
    model_fstat = reinterpret_cast<Fstat>(vfs_->xGetSystemCall(vfs_, "fstat"));
    model_stat = reinterpret_cast<Stat>(vfs_->xGetSystemCall(vfs_, "stat"));
    if (active()) {
      vfs_->xSetSystemCall(vfs_, "fstat", reinterpret_cast<sqlite3_syscall_ptr>(counted_fstat));
      vfs_->xSetSystemCall(vfs_, "stat", reinterpret_cast<sqlite3_syscall_ptr>(counted_stat));
    }
  }
  CountedLooks(const CountedLooks&) = delete;
  CountedLooks& operator=(const CountedLooks&) = delete;
  ~CountedLooks() {
    if (active()) {
      vfs_->xSetSystemCall(vfs_, "fstat", reinterpret_cast<sqlite3_syscall_ptr>(model_fstat));
      vfs_->xSetSystemCall(vfs_, "stat", reinterpret_cast<sqlite3_syscall_ptr>(model_stat));
    }
  }

  bool active() const { return model_fstat != nullptr && model_stat != nullptr; }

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

  const CountedLooks counted;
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

/// Overwrites bytes of a file in place.
void patch(const std::string& path, std::streamoff offset, std::string_view bytes) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(offset);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(IndexLock, TakesAWriteAheadLogForNoneUnlessTheHeaderSaysThatItIsInUse) {
  const test::TempFolder folder;
  const std::string path = folder / "numbers.inu";
  Instance isam;
  {
    Index writer = *isam.create(path, {4});
    for (std::uint32_t n = 1; n <= 100; ++n) ASSERT_EQ(writer.add(number_key(n), n), Error::None);
    ASSERT_EQ(writer.commit(), Error::None);
  }
  isam.close_idle_files();
  // Something else left a log beside an index in the usual mode.
  folder.write("numbers.inu-wal", std::string(4096, 'x'));

  const CountedLooks counted;
  ASSERT_TRUE(counted.active());
  log_looks = 0;
  Instance reading;
  {
    Result<Index, Error> opened = reading.open(path);
    ASSERT_TRUE(opened) << "a log of something else makes the index unreadable";
    Index reader = *std::move(opened);
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(reader.size().value_or(0), 100U);
      EXPECT_EQ(reader.last().position, 100U);
      reading.release_locks();
    }
    EXPECT_EQ(log_looks, 0);

    // An index in that mode, as another program could have made it: bytes 18 and 19 of the
    // header say so, and the change counter at 24 tells readers to read it again.
    patch(path, 18, "\x02\x02");
    patch(path, 24, std::string("\x7f\0\0\0", 4));
    EXPECT_TRUE(reader.last().failed());
  }
}

}  // namespace
}  // namespace radida::isam
