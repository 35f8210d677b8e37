// The writes that a commit of an index hands to the system, and their order.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "isam/instance.h"
#include "support/temp_folder.h"

namespace radida::isam {
namespace {

struct Write {
  bool to_journal;
  std::uint64_t offset;
  std::size_t size;
};

/// The files whose writes are logged, by their identity.
struct Watched {
  ino_t index = 0;
  ino_t journal = 0;
};

Watched watched;
std::vector<Write> writes;
/// Counts down the writes to the watched index; the one that it counts to 0 fails.
long index_writes_until_failure = -1;
sqlite3_syscall_ptr model_write = nullptr;

ino_t inode_of(int file) {
  struct stat status {};
  return fstat(file, &status) == 0 ? status.st_ino : 0;
}

ssize_t logged_write(int file, const void* bytes, std::size_t size, off_t offset) {
  const ino_t inode = inode_of(file);
  if (inode != 0 && (inode == watched.index || inode == watched.journal)) {
    writes.push_back({inode == watched.journal, static_cast<std::uint64_t>(offset), size});
    if (inode == watched.index && index_writes_until_failure-- == 0) {
      errno = EIO;
      return -1;
    }
  }
  using Model = ssize_t (*)(int, const void*, std::size_t, off_t);
  return reinterpret_cast<Model>(model_write)(file, bytes, size, offset);
}

/// The system call through which SQLite's own files write, which it lets a program replace.
class LoggedWrites {
 public:
  LoggedWrites() {
    vfs_ = sqlite3_vfs_find(nullptr);
    for (const char* name : {"pwrite64", "pwrite"}) {
      if (vfs_->xGetSystemCall(vfs_, name) == nullptr) continue;
      name_ = name;
      model_write = vfs_->xGetSystemCall(vfs_, name);
      vfs_->xSetSystemCall(vfs_, name, reinterpret_cast<sqlite3_syscall_ptr>(logged_write));
      break;
    }
  }
  LoggedWrites(const LoggedWrites&) = delete;
  LoggedWrites& operator=(const LoggedWrites&) = delete;
  ~LoggedWrites() {
    if (name_ != nullptr) vfs_->xSetSystemCall(vfs_, name_, model_write);
  }

  bool active() const { return name_ != nullptr; }

 private:
  sqlite3_vfs* vfs_ = nullptr;
  const char* name_ = nullptr;
};

ino_t inode_at(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

Bytes number_key(std::uint32_t number) { return ByteWriter().big_u32(number).take(); }

/// The most that the file layer gathers into one write.
constexpr std::size_t kMostHeldBack = 64 * 1024;

TEST(IndexCommit, WritesPagesThatFollowEachOtherAtOnceAndBeforeItEndsItsJournal) {
  const test::TempFolder folder;
  const std::string path = folder / "numbers.inu";
  Instance isam;
  Index writer = *isam.create(path, {4});
  // Every other number, over some seventy pages, so that filling the gaps touches them all.
  constexpr std::uint32_t kCount = 40000;
  for (std::uint32_t n = 2; n < kCount; n += 2)
    ASSERT_EQ(writer.add(number_key(n), n), Error::None);
  ASSERT_EQ(writer.commit(), Error::None);
  watched = {inode_at(path), inode_at(path + "-journal")};
  ASSERT_NE(watched.journal, 0U) << "the journal stays between commits";

  const LoggedWrites logged;
  ASSERT_TRUE(logged.active());
  writes.clear();
  for (std::uint32_t n = 1; n < kCount; n += 64) {
    ASSERT_EQ(writer.add(number_key(n), n), Error::None);
  }
  ASSERT_EQ(writer.commit(), Error::None);
  const std::vector<Write> commit = writes;
  watched = {};

  const auto is_index = [](const Write& write) { return !write.to_journal; };
  const auto first_page = std::ranges::find_if(commit, is_index);
  const auto last_page = std::ranges::find_if(commit.rbegin(), commit.rend(), is_index);
  ASSERT_NE(first_page, commit.end());
  // The journal holds the pages before any is overwritten, and is ended after the last.
  EXPECT_NE(first_page, commit.begin());
  ASSERT_NE(last_page, commit.rbegin());
  EXPECT_TRUE(commit.back().to_journal);
  EXPECT_EQ(commit.back().offset, 0U);

  std::size_t page_writes = 0;
  std::size_t bytes = 0;
  for (auto write = first_page; write != last_page.base(); ++write) {
    ASSERT_FALSE(write->to_journal) << "pages and journal interleave";
    ++page_writes;
    bytes += write->size;
    // Two writes in a row that join up should have been one, unless the first was full.
    const auto next = write + 1;
    if (next != last_page.base() && write->size < kMostHeldBack) {
      EXPECT_NE(write->offset + write->size, next->offset);
    }
  }
  constexpr std::size_t kPageSize = 4096;
  EXPECT_GE(bytes / kPageSize, 50U);
  EXPECT_LE(page_writes * 4, bytes / kPageSize);
}

TEST(IndexCommit, FailsWhereAPageThatASpillHeldBackCouldNotBeWritten) {
  // Long keys, so that the transaction outgrows SQLite's cache and spills pages before it commits.
  constexpr IndexFormat kFormat{64};
  constexpr std::uint32_t kCount = 12000;
  const LoggedWrites logged;
  ASSERT_TRUE(logged.active());
  long page_writes = 0;  // of the transaction where none fails
  for (long failing = -1; failing < page_writes; ++failing) {
    SCOPED_TRACE(testing::Message() << "failing index write " << failing);
    const test::TempFolder folder;
    const std::string path = folder / "numbers.inu";
    Error committed = Error::None;
    {
      Instance isam;
      Index writer = *isam.create(path, kFormat);
      ASSERT_EQ(writer.add(number_key(0), 1), Error::None);
      ASSERT_EQ(writer.commit(), Error::None);
      watched = {inode_at(path), 0};
      writes.clear();
      index_writes_until_failure = failing;
      for (std::uint32_t n = 1; n <= kCount && committed == Error::None; ++n) {
        committed = writer.add(number_key(n), n + 1);
      }
      if (committed == Error::None) committed = writer.commit();
      watched = {};
      index_writes_until_failure = -1;
      if (failing < 0) {
        ASSERT_EQ(committed, Error::None);
        page_writes = static_cast<long>(writes.size());
      }
    }
    // All keys where the commit was reported done, and only the first where it failed.
    Instance other;
    Index reader = *other.open(path);
    std::uint32_t found = 0;
    Entry entry = reader.first();
    for (; entry; entry = reader.next()) ++found;
    EXPECT_FALSE(entry.failed());
    EXPECT_EQ(found, committed == Error::None ? kCount + 1 : 1);
  }
}

TEST(IndexCommit, ReadsAgainThePagesThatItHoldsBack) {
  // Long keys in random order, so that the transaction spills pages and later reads them again.
  constexpr IndexFormat kFormat{64};
  constexpr std::uint32_t kCount = 20000;
  std::vector<std::uint32_t> numbers(kCount);
  std::iota(numbers.begin(), numbers.end(), 1U);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
  const test::TempFolder folder;
  const std::string path = folder / "numbers.inu";
  {
    Instance isam;
    Index writer = *isam.create(path, kFormat);
    ASSERT_EQ(writer.add(number_key(0), 1), Error::None);
    ASSERT_EQ(writer.commit(), Error::None);
    for (const std::uint32_t n : numbers) ASSERT_EQ(writer.add(number_key(n), n + 1), Error::None);
    ASSERT_EQ(writer.commit(), Error::None);
  }
  Instance other;
  Index reader = *other.open(path);
  std::uint32_t expected = 0;
  Entry entry = reader.first();
  for (; entry && entry.position == expected + 1; entry = reader.next()) ++expected;
  EXPECT_FALSE(entry.failed());
  EXPECT_EQ(expected, kCount + 1);
}

}  // namespace
}  // namespace radida::isam
