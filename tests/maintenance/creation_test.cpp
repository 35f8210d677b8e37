// Creating, counting and deleting whole libraries.
#include "maintenance/edited_library.h"

namespace radida::test {
namespace {

using Creation = EditedLibrary;

// CreateUserLibrary takes the root and then the library, while CREATEUSERLIBRARY takes the
// library's full path first. Folder abc exists beforehand with leftovers but no library, which
// must not stop the creation.
TEST_F(Creation, ALibraryUnderTheRootNeedsNoAlias) {
  temp.write("abc/alias.msd", "stale");
  temp.write("abc/usrstruc.db", "stale");
  ASSERT_EQ(CreateUserLibrary((temp.path() + '\\').c_str(), "abc"), RADIDA_OK);
  // 63 bytes are expected, the last 60 of them zeros. They are built by count because a C string
  // literal would end at the first one.
  EXPECT_EQ(read_file(temp / "abc/LIBSIGN.MSD"), "\x9E\x9D\x9C" + std::string(60, '\0'));
  EXPECT_FALSE(platform::file_exists(temp / "abc/usrstruc.db"));
  EXPECT_EQ(GetNumberOfEntries((temp / "abc").c_str()), 0);
  EXPECT_EQ(GetLibraryType((temp / "abc\\").data(), 0), RADIDA_USER_LIBRARY);

  // Neither the other case nor the trailing backslash may hide the library made above as abc.
  EXPECT_EQ(CREATEUSERLIBRARY((temp / "ABC\\").c_str(), temp.path().c_str()),
            RADIDA_E_LIBRARY_EXISTS);
  EXPECT_EQ(CREATEUSERLIBRARY((temp / "def\\").c_str(), temp.path().c_str()), RADIDA_OK);
  EXPECT_FALSE(platform::file_exists(temp / "def/alias.msd"));
}

TEST_F(Creation, ALibraryElsewhereIsCountedThroughItsAlias) {
  const TempFolder root;
  // Neither one nor two.v1 exists yet, so both levels have to be made. The entry under the root is
  // named after the last part of the path, dot included.
  const std::string folder = temp.path() + "\\one\\two.v1";
  ASSERT_EQ(CreateUserLibrary(root.path().c_str(), folder.c_str()), RADIDA_OK);
  EXPECT_EQ(read_file(root / "two.v1/ALIAS.MSD"), folder + "\\\n");
  ASSERT_EQ(host.open({{folder, LibraryKind::User}}), RADIDA_OK);
  add_spectrum(host, 0, {});
  EXPECT_EQ(GETNUMBEROFENTRIES((root / "two.v1").c_str()), 1);
  add_spectrum(host, 0, {});

  root.write("two.v1/ALIAS.MSD", "\\\\\n");
  EXPECT_EQ(GetNumberOfEntries((root / "two.v1").c_str()), RADIDA_E_BAD_ARGUMENT);
}

TEST_F(Creation, SpectraAreNeverOverwrittenBecauseAFileIsMissing) {
  ASSERT_EQ(add({}), RADIDA_OK);
  remove_files({"peak_pm0.inu"});
  // One spectrum is enough for a refusal, even with an index file gone. Once ID 1 is deleted, the
  // same call succeeds.
  EXPECT_EQ(CreateUserLibrary(temp.path().c_str(), "lib"), RADIDA_E_LIBRARY_EXISTS);
  ASSERT_EQ(remove(1), RADIDA_OK);
  EXPECT_EQ(CreateUserLibrary(temp.path().c_str(), "lib"), RADIDA_OK);

  // remove_files() asserts that each file was there, so this also fails unless peak_pm0.inu is
  // back by now.
  remove_files({"peak_pm0.inu"});
  temp.write("lib/user.inu", "damaged");
  EXPECT_EQ(CreateUserLibrary(temp.path().c_str(), "lib"), RADIDA_E_LIBRARY_EXISTS);
  EXPECT_EQ(GetNumberOfEntries(path("").c_str()), RADIDA_E_LIBRARY_UNUSABLE);
}

TEST_F(Creation, BadFoldersHaveTheirCodes) {
  const std::string file = temp.write("file", "");
  const char* root = temp.path().c_str();
  EXPECT_EQ(CreateUserLibrary(nullptr, "a"), RADIDA_E_BAD_ARGUMENT);
  EXPECT_EQ(CreateUserLibrary(root, ""), RADIDA_E_BAD_ARGUMENT);
  EXPECT_EQ(CreateUserLibrary((temp / "absent").c_str(), "a"), RADIDA_E_BAD_ARGUMENT);
  // The alias entry would be named file, and a plain file already has that name under the root.
  EXPECT_EQ(CreateUserLibrary(root, (temp / "lib/file").c_str()), RADIDA_E_FAILED);
  EXPECT_EQ(CreateUserLibrary(root, (file + "/a").c_str()), RADIDA_E_FOLDER_NOT_CREATED);
  EXPECT_EQ(CreateUserLibrary(root, std::string(250, 'a').c_str()), RADIDA_E_LIBRARY_NOT_CREATED);
  EXPECT_EQ(GetNumberOfEntries(nullptr), RADIDA_E_BAD_ARGUMENT);
  EXPECT_EQ(GetNumberOfEntries(root), RADIDA_E_BAD_ARGUMENT);
  // Unlike CreateUserLibrary, the search code does not make a missing folder.
  EXPECT_EQ(host.run(RADIDA_CREATE_LIBRARY, ""), RADIDA_E_FILES_NOT_CREATED);
  EXPECT_EQ(host.run(RADIDA_CREATE_LIBRARY, temp / "absent"), RADIDA_E_FILES_NOT_CREATED);
}

TEST_F(Creation, ARootEntryThatCannotTakeTheAliasFails) {
  const char* root = temp.path().c_str();
  const TempFolder elsewhere;
  std::filesystem::create_directory(temp / "locked");
  std::filesystem::permissions(
      temp / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // A superuser, for one, can write despite the mode bits, and then the failure can't be provoked.
  if (platform::is_writable_folder(temp / "locked")) GTEST_SKIP() << "permissions do not bind";
  EXPECT_EQ(CreateUserLibrary(root, (elsewhere / "locked").c_str()), RADIDA_E_FAILED);
}

// Where CreateUserLibrary would refuse because of the spectrum, this code empties the library,
// including whatever the index build added.
TEST_F(Creation, TheSearchCodeOverwrites) {
  ASSERT_EQ(add(*rich_spectrum()), RADIDA_OK);
  ASSERT_EQ(host.run(RADIDA_BUILD_ACCURATE_MZ_INDEX), RADIDA_OK);
  ASSERT_EQ(host.run(RADIDA_CREATE_LIBRARY, temp / "lib"), RADIDA_OK);
  EXPECT_THAT(all_indexes(), testing::IsEmpty());
  reopen();
  EXPECT_EQ(add(*rich_spectrum()), RADIDA_OK);
}

TEST_F(Creation, DeletingALibrarySparesItsEvaluationsAndCompounds) {
  ASSERT_EQ(add(*rich_spectrum()), RADIDA_OK);
  temp.write("lib/usrstruc.db", "");
  ASSERT_EQ(host.run(RADIDA_DELETE_LIBRARY), RADIDA_OK);
  std::vector<std::string> left;
  std::vector<std::string> journals;
  for (const auto& file : std::filesystem::directory_iterator(path(""))) {
    std::string name = file.path().filename().string();
    if (name.ends_with("-journal")) {
      // Keeps the name of the file that the journal belongs to: "specno.inu-journal" becomes
      // "specno.inu".
      journals.push_back(name.substr(0, name.size() - std::string_view("-journal").size()));
    } else {
      left.push_back(std::move(name));
    }
  }
  // An index keeps its journal, and takes it along when it goes.
  EXPECT_THAT(journals, testing::IsSubsetOf(left));
  EXPECT_THAT(left, testing::UnorderedElementsAre("ridata.dbu", "ridata.inu", "evalinfo.dbu",
                                                  "evalinfo.inu", "cpdid.inu", "cpdhash.inu",
                                                  "specno.inu"));
  // The first deletion took the data file, so a second one reports that instead of passing as
  // done.
  EXPECT_EQ(host.run(RADIDA_DELETE_LIBRARY), RADIDA_E_DATA_FILE_MISSING);
}

}  // namespace
}  // namespace radida::test
