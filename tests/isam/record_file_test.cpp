// Records, their release and the reuse of their space.
#include "isam/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

#include "support/temp_folder.h"

namespace radida::isam {
namespace {

using namespace std::string_literals;

// A map from position to content models the file. From the twentieth add on, each step adds one
// record and releases one, so 19 are left at the end; the fixed seed repeats the same run.
TEST(RecordFile, AgreesWithAModelAndReusesSpace) {
  const test::TempFolder folder;
  const std::string path = folder / "peak.dbu";
  RecordFile file = *RecordFile::create(path, Space::Reused);
  std::map<std::uint32_t, std::string> model;
  std::mt19937 random(3);
  Bytes record;
  for (int step = 0; step < 3000; ++step) {
    const std::string content(random() % 2001, static_cast<char>(step));
    // The emplace fails if add hands out the position of a record that is still live, so this also
    // checks that space in use is not given away.
    ASSERT_TRUE(model.emplace(file.add(bytes_of(content)).value(), content).second);
    if (model.size() < 20) continue;

    const auto chosen = std::next(model.begin(), static_cast<int>(random() % model.size()));
    ASSERT_EQ(file.read(chosen->first, record), Status::Ok);
    ASSERT_EQ(text_of(record), chosen->second);
    // The neighbour's header must survive a record that is overwritten at its full length.
    const auto overwritten = std::next(chosen) == model.end() ? model.begin() : std::next(chosen);
    std::ranges::fill(overwritten->second, 'o');
    ASSERT_TRUE(file.overwrite(overwritten->first, bytes_of(overwritten->second)));
    ASSERT_TRUE(file.release(chosen->first) && file.commit());
    model.erase(chosen);
    // Opening the file again drops what the old object held in memory, so free space must then be
    // found from the file alone. The commit above has to come first.
    if (step % 100 == 0) file = *RecordFile::open(path, Access::Write);
  }
  // 3000 records of 1000 bytes on average come to some 3 million bytes, while the 19 live ones
  // hold at most 38000, so the limit holds only if released space is used again.
  EXPECT_LT(test::read_file(path).size(), 100000U);
  for (const auto& [position, content] : model) {
    ASSERT_EQ(file.read(position, record), Status::Ok);
    EXPECT_EQ(text_of(record), content);
  }
}

// One commit of many releases, some of records that were read first, writes each list's head once.
TEST(RecordFile, ReleasesInOneCommitAsOneByOne) {
  const test::TempFolder folder;
  const std::string together = folder / "together.dbu";
  const std::string apart = folder / "apart.dbu";
  std::vector<std::uint32_t> positions;
  for (const std::string& path : {together, apart}) {
    RecordFile file = *RecordFile::create(path, Space::Reused);
    positions.clear();
    for (int length = 1; length < 40; ++length) {
      positions.push_back(file.add(bytes_of(std::string(length, 'r'))).value());
    }
  }
  RecordFile file = *RecordFile::open(together, Access::Write);
  RecordFile reference = *RecordFile::open(apart, Access::Write);
  Bytes record;
  // Indexes 0, 3 and so on to 36 make 13 releases. The 7 even ones are read first, so that one
  // commit mixes both kinds.
  for (std::size_t index = 0; index < positions.size(); index += 3) {
    if (index % 2 == 0) {
      ASSERT_EQ(file.read(positions[index], record), Status::Ok);
    }
    ASSERT_TRUE(file.release(positions[index]));
    ASSERT_TRUE(reference.release(positions[index]) && reference.commit());
  }
  ASSERT_TRUE(file.commit());
  ASSERT_EQ(test::read_file(together), test::read_file(apart));

  // The space comes back last released first, as the file's lists say after reopening too.
  file = *RecordFile::open(together, Access::Write);
  // The contents are 5 to 18 bytes long, and the 14 adds are one more than the releases. Here file
  // has read its lists from disk, while reference still goes by its own commits.
  for (int round = 0; round < 14; ++round) {
    const std::string content(5 + round % 20, 'n');
    EXPECT_EQ(file.add(bytes_of(content)), reference.add(bytes_of(content)));
  }
  EXPECT_EQ(test::read_file(together), test::read_file(apart));
}

TEST(RecordFile, AbandonedSpaceKeepsStalePositionsStale) {
  const test::TempFolder folder;
  RecordFile file = *RecordFile::create(folder / "user.dbu", Space::Abandoned);
  const std::uint32_t position = file.add(bytes_of("four")).value();
  // A record is a marker of two bytes, two little-endian numbers of four bytes each and the
  // content. The s suffix keeps the zero bytes, at which a plain literal would end.
  EXPECT_EQ(test::read_file(folder / "user.dbu").substr(position), "\xFA\xFA\4\0\0\0\4\0\0\0four"s);
  // The space stays as large as the first content: five bytes are refused, three fit.
  EXPECT_FALSE(file.write(position, bytes_of("seven")));
  EXPECT_TRUE(file.write(position, bytes_of("two")));

  EXPECT_TRUE(file.release(position));
  EXPECT_FALSE(file.release(position));
  EXPECT_EQ(*file.length(position), 3U) << "until the commit";
  EXPECT_TRUE(file.commit());
  EXPECT_NE(file.add(bytes_of("four")), position);
  EXPECT_EQ(file.length(position).error(), Status::BadMarker);
}

TEST(RecordFile, ReportsEachKindOfDamage) {
  const test::TempFolder folder;
  // The dot puts each record at position 1. The last four bytes of its header are the length, low
  // byte first: 3 in the sound case, 0x7F000003 where the data ends too soon, and 0x80000003,
  // whose top bit gives it a code of its own.
  const std::pair<std::string, int> cases[] = {
      {"\xFA\xFA....\3\0\0\0xyz"s, 0},    {"\xFA\xFA....\3\0\0"s, -4},
      {"\xFA\xFB....\3\0\0\0xyz"s, -8},   {"\xFA\xFA....\3\0\0\0xy"s, -6},
      {"\xFA\xFA....\3\0\0\x7Fxyz"s, -6}, {"\xFA\xFA....\3\0\0\x80xyz"s, -5},
  };
  Bytes record;
  for (const auto& [stored, code] : cases) {
    const std::string path = folder.write("data", "." + stored);
    EXPECT_EQ(result_code(RecordFile::open(path)->read(1, record)), code);
    EXPECT_EQ(RecordFile::open(path, Access::Write).error(), Error::Corrupt);
  }
  const auto file = RecordFile::open(folder.write("data", "." + cases[0].first));
  EXPECT_EQ(file->read(1, record, 2), Status::RecordTooLong);
  record.resize(2);
  EXPECT_EQ(*file->read_start(1, record), 2U);
  EXPECT_EQ(RecordFile::open(folder / "none").error(), Error::Absent);
}

// A damaged file may end inside a record's space. Writing the record makes the file longer than
// its writer knew, and the writer must then neither read the record as cut off nor append over it.
TEST(RecordFile, AWriterFollowsAFileThatARecordsSpaceMadeLonger) {
  const test::TempFolder folder;
  const std::string path = folder / "data.dbu";
  std::uint32_t cut = 0;
  {
    RecordFile file = *RecordFile::create(path, Space::Abandoned);
    cut = file.add(bytes_of("0123456789")).value();
  }
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 5);

  RecordFile writer = *RecordFile::open(path, Access::Write);
  ASSERT_TRUE(writer.write(cut, bytes_of("abcdefghij")));
  const std::uint32_t next = writer.add(bytes_of("after")).value();
  Bytes record;
  // Both are read only after the append: had it gone to the old end of the file, it would have
  // overwritten the first record from its sixth byte on.
  for (const auto& [position, content] : {std::pair{cut, "abcdefghij"}, std::pair{next, "after"}}) {
    SCOPED_TRACE(content);
    ASSERT_EQ(writer.read(position, record), Status::Ok);
    EXPECT_EQ(text_of(record), content);
  }
}

}  // namespace
}  // namespace radida::isam
