// Paths, files and line reading.
#include "platform/file.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "platform/file_reader.h"
#include "platform/folder_listing.h"
#include "platform/path.h"
#include "platform/scratch_file.h"
#include "platform/text_file.h"
#include "support/temp_folder.h"

namespace radida::platform {
namespace {

using test::read_file;

// Checks the platform's path and file functions against real files in a fresh temporary folder.
// The path tests store a name in one spelling and ask for it in another, with either slash, so
// they cover systems that regard case and skip what cannot be told on those that do not. The rest
// follow open files through replacement and removal, the reader's position through cut lines, and
// a scratch file to its size limit.
TEST(Paths, FindNamesInAnyCaseWithEitherSlash) {
  const test::TempFolder folder;
  const std::string stored = folder.write("My Lib/Sub/USER.DBU", "old");
  const std::string asked = folder.path() + "\\my lib\\\\SUB/user.dbu";
  EXPECT_TRUE(is_same_file(stored, asked));
  EXPECT_TRUE(is_writable_folder(folder.path() + "\\MY LIB\\"));
  // A folder is no file: asking for it, opening it and opening it as an existing file all fail,
  // the last with the same Absent as a missing name.
  EXPECT_FALSE(file_exists(folder.path() + "\\my lib"));
  EXPECT_FALSE(File::open(folder.path()));
  EXPECT_TRUE(File::open_existing(asked, OpenMode::Update));
  for (const std::string& absent : {folder.path() + "\\my lib\\sub", folder.path() + "/none"}) {
    EXPECT_EQ(File::open_existing(absent, OpenMode::Read).error(), OpenFailure::Absent) << absent;
  }

  // Writing replaces the file under its stored spelling, and a new one goes into the found folder.
  ASSERT_TRUE(write_file(asked, "new"));
  EXPECT_EQ(read_file(stored), "new");
  ASSERT_TRUE(rename_file(asked, folder.path() + "\\MY LIB\\moved"));
  EXPECT_EQ(read_file(folder / "My Lib/moved"), "new");
  // The rename has taken the one stored file away; a second file made under the asked spelling
  // would have left this one behind.
  EXPECT_FALSE(remove_file(stored));
}

TEST(Paths, AListingLacksOnlyWhatItHasInNoSpelling) {
  const test::TempFolder folder;
  folder.write("My Lib/USER.DBU", "");
  const FolderListing listing = FolderListing::of(folder.path() + "\\my lib\\");
  // A false answer means that the name may be there, so a listing that cannot vouch for absence
  // gives false even for a missing name.
  if (!listing.lacks("none")) GTEST_SKIP() << "the system finds names without regard to case";
  EXPECT_FALSE(listing.lacks("user.dbu"));
  EXPECT_FALSE(listing.lacks("USER.DBU"));
  // A name has to match as a whole; the beginning of one does not count.
  EXPECT_TRUE(listing.lacks("user.db"));
  EXPECT_FALSE(FolderListing().lacks("none")) << "knows nothing";
  EXPECT_FALSE(FolderListing::of(folder.path() + "/absent/").lacks("none")) << "listed nothing";
}

TEST(Paths, PreferTheExactSpelling) {
  const test::TempFolder folder;
  const std::string upper = folder.write("lib/NAME", "upper");
  if (is_same_file(upper, folder.write("lib/name", "lower"))) GTEST_SKIP() << "one file here";
  // The folder is found in another case, yet the exact spelling decides between the two files in
  // it.
  EXPECT_EQ(read_file(folder / "LIB/name"), "lower");
  EXPECT_EQ(read_file(folder / "LIB/NAME"), "upper");
}

TEST(Paths, TakeOnlyFilesOfKnownLocalSystemsForUnshared) {
  const test::TempFolder folder;
  EXPECT_FALSE(is_on_network_share(folder.write("user.inu", "")));
  EXPECT_FALSE(is_on_network_share(folder.path() + "\\USER.INU"));
  // A share's path where a server's name leads to no file, or to one that the system cannot tell.
  EXPECT_TRUE(is_on_network_share("\\\\nowhere\\library\\user.inu"));
}

TEST(Files, CanBeReplacedAndRemovedWhileOpen) {
  const test::TempFolder folder;
  const std::string path = folder.write("data", "first");
  {
    const std::optional<File> first = File::open(path);
    ASSERT_TRUE(rename_file(folder.write("new", "second"), path));
    const std::optional<File> second = File::open(path, OpenMode::Update);
    // A rename that fails must leave the target as it was, as the next line checks.
    EXPECT_FALSE(rename_file(folder / "missing", path));
    EXPECT_EQ(read_file(path), "second");
    ASSERT_TRUE(remove_file(path));
    EXPECT_FALSE(file_exists(path));
    ASSERT_TRUE(write_file(path, "the third"));
    // Each open file keeps the content it was opened on, 5 and 6 bytes, though the path now leads
    // to a third file of 9.
    EXPECT_EQ(first->size(), 5U);
    EXPECT_EQ(second->size(), 6U);
  }
  ASSERT_TRUE(remove_file(path));
  // Once the files are closed, no helper file or renamed leftover may remain.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(FileReader, CutsLongLinesAndKeepsExactPositions) {
  const test::TempFolder folder;
  const std::string text = std::string(10000, 'a') + "\nshort\r\nlone\rreturn\nlast";
  auto reader = FileReader::open(folder.write("lines", text));
  ASSERT_TRUE(reader);

  std::vector<std::string> lines;
  for (std::string line; reader->read_line_truncated(line, 15);) lines.push_back(line);
  // The long line loses its end and its line feed. A carriage return ends the text of a line, so
  // "return" is skipped up to the line feed.
  EXPECT_THAT(lines, testing::ElementsAre(std::string(15, 'a'), "short\n", "lone\n", "last"));
  EXPECT_EQ(reader->tell(), text.size());

  std::string piece;
  // Ten letters are left before the line feed at 10000. The first piece takes eight, the second
  // the other two and the line feed, which leaves the position at 10001.
  reader->seek(9990);
  ASSERT_TRUE(reader->read_raw_line(piece, 8));
  ASSERT_TRUE(reader->read_raw_line(piece, 8));
  EXPECT_EQ(piece, "aa\n");
  EXPECT_EQ(reader->tell(), 10001U);
}

TEST(ScratchFile, RefusesTextThatOutgrowsIt) {
  const test::TempFolder folder;
  const std::string path = folder.write("scratch", std::string(100000, 'x'));
  auto scratch = ScratchFile::create(path);
  ASSERT_TRUE(scratch);
  const std::string longest(65535, 'y');
  ASSERT_TRUE(scratch->assign(longest));
  EXPECT_EQ(scratch->text(), longest);
  EXPECT_FALSE(scratch->assign(longest + 'y'));
  // A refused text also clears the former one, so no stale text is taken for the new.
  EXPECT_EQ(scratch->text(), "");
  // The file has one byte more than the longest text, whatever the length of the file it replaced.
  EXPECT_EQ(read_file(path).size(), 65536U);
}

}  // namespace
}  // namespace radida::platform
