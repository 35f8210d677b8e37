// How many reads the system is asked for when a record near the end of its file is read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "isam/record_file.h"
#include "support/temp_folder.h"

namespace radida::isam {
namespace {

ino_t watched = 0;
long reads = 0;

ssize_t counted_read(int file, void* out, std::size_t size, off_t offset) {
  struct stat status {};
  if (watched != 0 && ::fstat(file, &status) == 0 && status.st_ino == watched) ++reads;
  return syscall(SYS_pread64, file, out, size, offset);
}

ino_t inode_at(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

/// The reads of one record, with what it holds.
struct Read {
  long calls;
  Status status;
  std::string record;
};

Read read_counted(const RecordFile& file, std::uint32_t position, std::size_t max_length) {
  Bytes record;
  reads = 0;
  const Status status = file.read(position, record, max_length);
  return {reads, status, std::string(text_of(record))};
}

// A record that ends the file comes back shorter than the first read asks for, and the system is
// asked again to tell the end of the file from a pause. A writer knows the length of its file, from
// its opening and from its own appends, and so needs one read; a reader still needs the second.
TEST(RecordReads, AWriterReadsTheLastRecordOfItsFileInOneCall) {
  const test::TempFolder folder;
  const std::string path = folder / "peak.dbu";
  std::uint32_t opened_with = 0;
  {
    RecordFile file = *RecordFile::create(path, Space::Reused);
    ASSERT_TRUE(file.add(bytes_of(std::string(100, 'a'))));
    opened_with = file.add(bytes_of(std::string(7, 'b'))).value();
  }
  watched = inode_at(path);
  constexpr std::size_t kIdList = 2000;  // read in one go with its header
  constexpr std::size_t kAnyLength = SIZE_MAX;

  RecordFile writer = *RecordFile::open(path, Access::Write);
  for (const std::size_t max_length : {kIdList, kAnyLength}) {
    SCOPED_TRACE(max_length);
    const Read last = read_counted(writer, opened_with, max_length);
    EXPECT_EQ(last.status, Status::Ok);
    EXPECT_EQ(last.record, std::string(7, 'b'));
    EXPECT_EQ(last.calls, 1);
  }
  const std::uint32_t appended = writer.add(bytes_of(std::string(30, 'c'))).value();
  for (const std::size_t max_length : {kIdList, kAnyLength}) {
    SCOPED_TRACE(max_length);
    const Read last = read_counted(writer, appended, max_length);
    EXPECT_EQ(last.record, std::string(30, 'c'));
    EXPECT_EQ(last.calls, 1);
  }
  // Past the end there is nothing to ask for but the end.
  EXPECT_EQ(read_counted(writer, appended + 64, kIdList).status, Status::ShortHeader);

  const RecordFile reader = *RecordFile::open(path, Access::Read);
  const Read read = read_counted(reader, appended, kIdList);
  EXPECT_EQ(read.record, std::string(30, 'c'));
  EXPECT_EQ(read.calls, 2);

  // A long record comes in two reads, the second of its rest.
  const std::string long_record(4096, 'd');  // fills its space, up to the end of the file
  const std::uint32_t last = writer.add(bytes_of(long_record)).value();
  const Read whole = read_counted(writer, last, kAnyLength);
  EXPECT_EQ(whole.status, Status::Ok);
  EXPECT_EQ(whole.record, long_record);
  EXPECT_EQ(whole.calls, 2);
  watched = 0;
}

}  // namespace
}  // namespace radida::isam

// This takes the place of the C library's in the whole test program.
#pragma GCC visibility push(default)
extern "C" {

ssize_t pread(int file, void* out, size_t size, off_t offset) {
  return radida::isam::counted_read(file, out, size, offset);
}

ssize_t pread64(int file, void* out, size_t size, off64_t offset) {
  return radida::isam::counted_read(file, out, size, offset);
}

}  // extern "C"
#pragma GCC visibility pop
