// What an edit or a build answers while another process is editing the same library.
#include <functional>

#include "maintenance/edited_library.h"
#include "storage/library/set/writer_lock.h"
#include "support/molfiles.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

using std::chrono::milliseconds;

// Holds the lock on the library's user.dbu through a second handle and checks that edits and
// builds then give up with their own codes and leave the library as it was, while reads and
// searches go on. The fixture adds its one spectrum first and then sets the patience to zero, so
// that a blocked writer answers at once. The lock lasts as long as the object that holds it, so a
// test ends the other process by leaving a scope.
class SecondWriter : public EditedLibrary {
 protected:
  SecondWriter() {
    EXPECT_EQ(add(*rich_spectrum()), RADIDA_OK);
    host.libraries().settings().writer_patience = milliseconds(0);
  }

  /// Stands for the other process: a lock of another handle excludes this one just as well.
  std::optional<platform::FileLock> other_writer() {
    return platform::FileLock::take(path("user.dbu"), milliseconds(0));
  }

  OwnedSpectrum edited_version() {
    // Also called while the other writer holds the lock, as reading does not need it.
    OwnedSpectrum edited = read(1);
    copy_bounded(edited->name, "Theine");
    return edited;
  }

  std::int32_t transfer_structure_to_library() {
    const Sketch sketch = chain(3, "Propane");
    StructureRecord drawing = sketch.drawing();
    radida_request request = host.request("0 \"Propane\"");
    request.ref_locator = {.kind = RADIDA_STORE_REQUEST};
    request.structure = &drawing;
    return newsearch(&request, RADIDA_TRANSFER_STRUCTURE);
  }
};

TEST_F(SecondWriter, GetsTheCodeOfFilesThatCannotBeHadAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<std::int32_t()> write;
    std::int32_t expected;
  };
  // These are functions so that a write is tried only once the lock below is held. The replacement
  // has a code of its own because its new version is kept as text.
  const Case cases[] = {
      {"add", [&] { return add({.name = "Theine"}); }, RADIDA_E_FILES_NOT_OPENED},
      {"delete", [&] { return remove(1); }, RADIDA_E_FILES_NOT_OPENED},
      {"replacement", [&] { return replace(*edited_version()); }, RADIDA_E_SAVED_AS_TEXT},
      {"name sort", [&] { return host.run(RADIDA_BUILD_NAME_SORT); }, RADIDA_E_FILES_NOT_OPENED},
      {"exact-mass build", [&] { return host.run(RADIDA_BUILD_EXACT_MASS_INDEX); },
       RADIDA_E_BUILD_FILE_FAILED},
      {"loss build", [&] { return host.run(RADIDA_BUILD_LOSS_INDEX); }, RADIDA_E_BUILD_FILE_FAILED},
      {"structure indexes", [&] { return host.run(RADIDA_BUILD_STRUCTURE_INDEXES); },
       RADIDA_E_LIBRARY_UNUSABLE},
      {"structure copy", [&] { return transfer_structure_to_library(); }, RADIDA_NOT_DONE},
      {"structure file removal",
       [&] {
         radida_request request = host.request("");
         request.ref_locator = {.number = RADIDA_STORE_ENTRIES, .kind = RADIDA_STORE_LIBRARY};
         return newsearch(&request, RADIDA_DELETE_STORE_FILE);
       },
       RADIDA_NOT_DONE},
      {"library removal", [&] { return host.run(RADIDA_DELETE_LIBRARY); },
       RADIDA_E_FILES_NOT_REMOVED},
      {"library made anew", [&] { return host.run(RADIDA_CREATE_LIBRARY, path("")); },
       RADIDA_E_FILES_NOT_CREATED},
  };
  // The library's own structure store exists, so that its removal would show.
  ASSERT_EQ(transfer_structure_to_library(), RADIDA_OK);
  // Closes the files so that this snapshot and those after the attempts are taken in the same
  // state.
  host.run(RADIDA_CLOSE_FILES);
  const auto before = contents();
  const std::optional<platform::FileLock> other = other_writer();
  // Without a lock really held, the writes would go through and the codes below would prove
  // nothing.
  ASSERT_TRUE(other && other->holds());
  for (const Case& attempt : cases) {
    EXPECT_EQ(attempt.write(), attempt.expected) << attempt.what;
    host.run(RADIDA_CLOSE_FILES);
    EXPECT_EQ(contents(), before) << attempt.what;
  }
  // The text lies in the user folder, not in the library, so the blocked replacement could write
  // it and still leave the contents unchanged.
  EXPECT_THAT(read_file(host.user_folder() / "_SavedSpectrum_ID_1.msp"),
              testing::ContainsRegex("Name: Caffeine.*Name: Theine"));
}

TEST_F(SecondWriter, ReadersAndSearchesDoNotWait) {
  // Held to the end of the test, so the read and both search steps run under it.
  const std::optional<platform::FileLock> other = other_writer();
  EXPECT_STREQ(read(1)->name, "Caffeine");
  SearchCall search(host, 'Q', rich_spectrum());
  ASSERT_EQ(search.run(RADIDA_PRESEARCH), RADIDA_OK);
  ASSERT_EQ(search.run(RADIDA_COMPARE), RADIDA_OK);
  EXPECT_THAT(search.ids(), testing::ElementsAre(1));
}

TEST_F(SecondWriter, GoesOnOnceTheOtherHasEnded) {
  {
    const std::optional<platform::FileLock> other = other_writer();
    EXPECT_EQ(add({.name = "Theine"}), RADIDA_E_FILES_NOT_OPENED);
  }
  // The lock went with its scope. The same host goes on without being reopened, so the refused add
  // has left nothing that bars the next one.
  EXPECT_EQ(add({.name = "Theine"}), RADIDA_OK);
  EXPECT_EQ(replace(*edited_version()), RADIDA_OK);
  EXPECT_EQ(host.run(RADIDA_BUILD_EXACT_MASS_INDEX), RADIDA_OK);
  EXPECT_EQ(transfer_structure_to_library(), RADIDA_OK);
}

}  // namespace
}  // namespace radida::test
