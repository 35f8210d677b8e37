// Opening libraries, and what is known about them afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "base/text.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/keys/key_search.h"
#include "storage/library/set/feature_upkeep.h"
#include "support/host.h"
#include "support/library_writer.h"

namespace radida::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using enum FileKind;
using enum LibraryKind;
using testing::ElementsAre;
using testing::IsEmpty;

// Follows libraries from their files on disk to what the engine knows about them once open.
// Opening checks the required files, settles the kind of each library and probes the optional
// indexes, and each index that passes sets one or more feature bits. Later requests work on a
// selection of libraries that is kept between calls. The last tests change files under an open
// library and check that the refresh functions bring the bits up to date. Files are closed before
// they are rewritten, because open ones would go on showing the old contents.
const std::string kHash = "UHOVQNZJYSORNB-UHFFFAOYSA-N";

std::vector<int> selection_of(const Host& host) {
  return {host.libraries().selection().begin(), host.libraries().selection().end()};
}

TEST(FileKinds, AreNamedByTheKindOfLibrary) {
  EXPECT_EQ(file_name(IdIndex, Main), "zirk.in6");
  EXPECT_EQ(file_name(SpectrumData, Main), "zirk.db");
  EXPECT_EQ(file_name(NameSortData, Main), "namesort.asc");
  EXPECT_EQ(file_name(IdIndex, CasLinked), "zirk.inr");
  EXPECT_EQ(file_name(IdIndex, WideUser), "user.inu");
  EXPECT_EQ(file_name(PeakTextData, User), "mztxt.dbu");
  EXPECT_EQ(file_name(UserStructureData, User), "usrstruc.db");
  // Paths are limited to 260 characters with the terminator: 251 for the folder and 8 for
  // "user.inu" make 259, and one more is too many.
  EXPECT_TRUE((Library{0, User, std::string(251, 'f')}.path(IdIndex)));
  EXPECT_FALSE((Library{0, User, std::string(252, 'f')}.path(IdIndex)));
}

// The answer depends on which file names are present, so the test adds them in stages. The user
// files alone lack name.inu and give -1, the second group gives 4, name.inu then completes a user
// library with 2, and the main files outrank both with 1. "Loss.Inu" shows that letter case is
// ignored.
TEST(LibraryType, FollowsTheFilesAndAnAlias) {
  const TempFolder root;
  // The files are empty, since just their names are looked at.
  const auto add = [&](std::string_view names) {
    for (const std::string_view name : split_tokens(names, " "))
      root.write("lib/"s.append(name), "");
  };
  // Not const, because the function takes a buffer that it may write to.
  std::string folder = root / "lib";
  add("form.inu loss.dbu Loss.Inu maxmass.dbu maxmass.inu mw.inu peak.dbu peak.inu peak_am0.dbu "
      "peak_am0.inu peak_am2.dbu peak_am2.inu registry.inu user.dbu user.inu");
  EXPECT_EQ(GetLibraryType(folder.data(), 0), -1);
  add("contrib.dbr contrib.inr zirk.dbr zirk.inr loss.dbr loss.inr maxmass.dbr maxmass.inr "
      "peak.dbr peak.inr peak_am0.dbr peak_am0.inr peak_am2.dbr peak_am2.inr registry.inr");
  EXPECT_EQ(GetLibraryType(folder.data(), 0), 4);
  add("name.inu");
  EXPECT_EQ(GETLIBRARYTYPE(folder.data(), 0), 2);
  add("alnumnam.in6 alphanam.in6 binsub contrib.db contrib.in6 zirk.db zirk.in6 fits form.in6 "
      "loss.db loss.in6 maxmass.db maxmass.in6 mw.in6 namesort.asc peak.db peak.in6 peak_am0.db "
      "peak_am0.in6 peak_am2.db peak_am2.in6 registry.in6 struct.db subbin.in6 subinfo subsum "
      "subtypes.dat synonym.db struct.in6 synonym.in6");
  EXPECT_EQ(GetLibraryType(folder.data(), 0), 1);

  // Only the first line of the alias counts, without its trailing spaces and carriage return.
  root.write("ALIAS.MSD", folder + "  \r\nsecond line\n");
  const auto length = static_cast<std::int32_t>(folder.size());
  char buffer[260];
  copy_bounded(buffer, root.path());
  // With length 0 the alias is followed but the buffer is not rewritten.
  EXPECT_EQ(GetLibraryType(buffer, 0), 1);
  // The folder name would fit without its terminator, which is not enough: the call fails and the
  // buffer keeps the old path. One more byte suffices below.
  EXPECT_EQ(GetLibraryType(buffer, length), -1);
  EXPECT_EQ(buffer, root.path());
  EXPECT_EQ(GetLibraryType(buffer, length + 1), 1);
  EXPECT_EQ(buffer, folder);

  // The buffer now names lib itself. Its own empty alias comes before its files, so a complete
  // library is no longer recognised.
  root.write("lib/alias.msd", "");
  EXPECT_EQ(GetLibraryType(buffer, sizeof buffer), -1);
  EXPECT_EQ(GetLibraryType(std::string(5000, 'x').data(), 0), -1);
  EXPECT_EQ(GetLibraryType(nullptr, 10), -1);
}

TEST(Start, RaisesSizesToTheirMinima) {
  // 6000 is large enough and stays, while 100 is raised to 4600, from which edit_text follows as
  // 512 more. A negative or missing number also ends at its minimum.
  const Host host(" 6000 100 -5");
  const EngineSizes sizes = host.libraries().settings().sizes;
  EXPECT_THAT(
      (std::array{sizes.record, sizes.text, sizes.edit_text(), sizes.peak_text, sizes.peak_lines}),
      ElementsAre(6000, 4600, 5112, 140000, 10000));
}

TEST(Opening, ReadsTheFolderListWithinItsBounds) {
  const TempFolder root;
  write_library(root / "a", User, {});
  write_library(root / "b", WideUser, {});
  // A carriage return parts the folders. The three backslashes after the first are cut to one, and
  // the second, which has none, gets one.
  const std::string list = root / "a" + "\\\\\\\r" + root / "b";
  Host host;
  // Both libraries are announced as kind 2, although the second is a wide one; the files have the
  // last word.
  radida_request request{.folder_list = list.c_str(),
                         .library_kinds = {2, 2, 2},
                         .user_folder_text = "own files \t",
                         .library_count = 2};
  ASSERT_EQ(newsearch(&request, RADIDA_OPEN_LIBRARIES), 0);
  EXPECT_EQ(host.libraries().find(0)->folder, root / "a" + '\\');
  EXPECT_EQ(host.libraries().find(1)->folder, root / "b" + '\\');
  EXPECT_EQ(host.libraries().kind_of(0), User);
  EXPECT_EQ(host.libraries().kind_of(1), WideUser);
  EXPECT_EQ(host.libraries().settings().user_folder, "own files");

  // As a search of the second library alone leaves it.
  request.library_kinds[0] = RADIDA_WIDE_USER_LIBRARY;
  // The caller's array may still hold the kind of another library, so a wrong entry between the
  // two user kinds must be put right and not refused.
  ASSERT_EQ(newsearch(&request, RADIDA_OPEN_LIBRARIES), 0);
  EXPECT_EQ(host.libraries().kind_of(0), User);

  // The count is checked before the list is read, which holds just two folders.
  request.library_count = 1000;
  EXPECT_EQ(newsearch(&request, RADIDA_OPEN_LIBRARIES), -10);
  // Opening no libraries is valid and leaves none open.
  request.library_count = 0;
  EXPECT_EQ(newsearch(&request, RADIDA_OPEN_LIBRARIES), 0);
  EXPECT_THAT(host.libraries().all(), IsEmpty());

  const std::string with_slash = root / "a" + "/";
  request.folder_list = with_slash.c_str();
  request.library_kinds[0] = RADIDA_USER_LIBRARY;
  request.library_count = 1;
  ASSERT_EQ(newsearch(&request, RADIDA_OPEN_LIBRARIES), 0);
  EXPECT_EQ(host.libraries().find(0)->folder, with_slash + '\\') << "only backslashes are cut";
}

TEST(Opening, LooksInTheFallbackFolderOnlyForAMainLibrarysMissingFiles) {
  const TempFolder root;
  const std::string fallback = write_library(root / "fallback", Main, {{.id = 7}}).folder;
  write_library(root / "fallback", User, {});
  // The spectra are there but the ID index is not, which by itself makes the folder unusable.
  root.write("bare/zirk.db", read_file(fallback + "zirk.db"));
  Host host;
  EXPECT_EQ(host.open({{root / "bare", Main}}), -10);
  EXPECT_EQ(host.open({{root / "bare", Main}}, fallback.c_str()), 0);
  EXPECT_EQ(host.open({{root / "bare", Main}}), 0) << "the fallback folder is remembered";
  // ID 7 can only come from the index in the fallback folder.
  EXPECT_EQ(highest_id(host.libraries(), 0), 7U);
  // The fallback folder does contain user files, but they are not used for a user library.
  EXPECT_EQ(host.open({{root / "bare", User}}), -10);
  EXPECT_EQ(host.open({{fallback, static_cast<LibraryKind>(3)}}), -10);
  const std::string without_separator = fallback.substr(0, fallback.size() - 1);
  EXPECT_EQ(host.open({{root / "bare", Main}}, without_separator.c_str()), -10)
      << "the file name follows the folder text directly";

  root.write("bare/zirk.in6", std::string(5000, '?'));
  EXPECT_EQ(host.open({{root / "bare", Main}}), -10) << "a corrupt index has no fallback";
}

// Each case builds a library whose index holds a single key, and compares the whole set of bits,
// so that a feature set by mistake shows too. The first key decides: for precursors 75 (0x4B) is
// enough, while 74 and 0x40000000 are not. The kind matters as well, as the same key does nothing
// in a main library. One key can set two bits: "None" as a compound hash gives 0x4000000 beside
// 0x800000.
TEST(Opening, ProbesEachIndexByItsFirstKey) {
  struct Case {
    FileKind index;
    std::string key;
    std::uint32_t features;
    LibraryKind kind = User;
  };
  const Case cases[] = {
      {PrecursorIndex, "\0\0\0\x4B"s, 0x1},
      {PrecursorIndex, "\0\0\0\x4A"s, 0},
      {PrecursorIndex, "\x40\0\0\0"s, 0},
      {PrecursorIndex, "\0\0\0\x4B"s, 0, Main},
      {MzbinPrecursorIndex, "\0\0\1\0"s, 0x2},
      {PeakTextIndex, "", 0x4},
      {MzbinIndex, "", 0x8},
      {PeakPm0Index, "\0\1"s, 0x10},
      {PeakPm0Index, "\0\0\1"s, 0x20},
      {PeakPm0Index, "\0\0\2"s, 0x40},
      {PeakPm0Index, "\0\0\3"s, 0},
      {SecondCasIndex, "", 0x80},
      {PeakEmIndex, "\1", 0x100},
      {PeakEmIndex, "\0\1"s, 0},
      {CatalogueNumberIndex, "\0\0\0\1"s, 0x200},
      {CatalogueNumberIndex, "", 0},
      {ExactMassIndex, "\x70", 0x400, Main},
      {ExactMassIndex, "\x70", 0, CasLinked},
      {PeakEm0Index, "\1", 0x800},
      {RiIndex, "\0\0\0\1V"s, 0x1000},
      {RiIndex, "\0\0\0\1X"s, 0},
      {RiIndex, "\0\0\0\0V"s, 0},
      {PeakEm1Index, "\1", 0x2000},
      {LossEm1Index, "\1", 0x4000},
      {LossEm0Index, "\1", 0x8000},
      {PeakEm2Index, "\1", 0x10000},
      {LossAm0Index, "\0\0\0\0\1"s, 0x20000},
      {InchikeyIndex, kHash, 0x40000},
      {InchikeyIndex, "None", 0x40000},
      {InchikeyIndex, lower_case(kHash), 0},
      {RiTextIndex, "", 0x80000},
      {EvaluationIndex, "", 0x100000},
      {CompoundIdIndex, "\0\0\0\1"s, 0x400000},
      {CompoundHashIndex, kHash, 0x800000},
      {CompoundHashIndex, "None", 0x4800000},
      {LongAlphabeticNameIndex, "A", 0},
  };
  Host host;
  for (const Case& c : cases) {
    const TempFolder folder;
    LibraryWriter writer(folder.path(), c.kind);
    writer.add_key(c.index, bytes_of(c.key), 1);
    // Some indexes point into a data file of their own, which has to exist for the feature to
    // count.
    const std::optional<FileKind> data = data_kind_of(c.index);
    if (data) writer.data_file(*data);
    const LibraryFolder library = writer.finish();
    ASSERT_EQ(host.open({library}), 0);
    EXPECT_EQ(host.libraries().features_of(0).bits(), c.features) << writer.path(c.index);

    // Indexes without such a file have nothing to remove, and without the spectra the library
    // would not open at all.
    if (!data || data == SpectrumData) continue;
    fs::remove(writer.path(*data));
    ASSERT_EQ(host.open({library}), 0);
    EXPECT_EQ(host.libraries().features_of(0).bits(), 0U) << "without " << writer.path(*data);
  }
}

TEST(Opening, KnowsLibrariesByTheirFolderNames) {
  const TempFolder root;
  std::vector<LibraryFolder> folders;
  // The ending counts in either letter case, but only at the very end of the name. The prefix must
  // belong to the folder itself, so a parent named "LR_" has no effect.
  for (const char* name : {"a.cmpnd.eval", "__lr_b.CMPND.Eval", "c.eval.old", "LR_/d"}) {
    folders.push_back(write_library(root / name, User, {}));
  }
  const Host host(folders);
  std::vector<std::uint32_t> features;
  for (const Library& library : host.libraries().all()) features.push_back(library.features.bits());
  // 0x1200000 is the bit 0x200000 for the ending together with 0x1000000 for the prefix.
  EXPECT_THAT(features, ElementsAre(0x200000, 0x1200000, 0, 0));
  // Library 0 has the ending too, but library 1 is the one reported.
  EXPECT_EQ(host.libraries().compound_evaluation_library()->number, 1);
  EXPECT_EQ(host.libraries().find_by_folder(upper_case(folders[2].folder))->number, 2);
}

TEST(OpenFiles, ServeEveryLibraryOfAHostThatHoldsManyDescriptors) {
  const TempFolder root;
  // Held open throughout, so that the engine gets by with the descriptors that are left.
  std::vector<std::ifstream> held(200);
  for (std::ifstream& file : held) file.open(root.write("held", ""));
  std::vector<LibraryFolder> folders;
  for (std::size_t i = 0; i < 127; ++i) {
    const std::string name = std::to_string(i);
    // Twelve folders serve all 127 libraries. The conditional yields a copy, so push_back is not
    // handed a reference into the vector that it may be moving.
    folders.push_back(i < 12 ? write_library(root / name, User, {{.name = name}})
                             : folders[i % 12]);
  }
  const Host host(folders);
  // This walk outlasts its file's place among the open ones, and even their closing.
  KeySearch walk(host.libraries(), IdIndex, {}, std::array{0, 1});
  ASSERT_TRUE(walk.next());
  // In the second round the files of early libraries may have been closed to make room for later
  // ones, and have to be opened again.
  for (int turn = 0; turn < 2 * 127; ++turn) {
    OwnedSpectrum spectrum;
    ASSERT_EQ(host.read(find_spectrum(host.libraries(), turn % 127, 1).value(), *spectrum), 0);
    // Turn 130 reads library 3 and expects "3"; library 126 shares the folder of library 6.
    EXPECT_EQ(spectrum->name, std::to_string(turn % 127 % 12));
  }
  host.run(RADIDA_CLOSE_FILES);
  // Library 0 has one spectrum, already taken, so the walk moves on to library 1.
  EXPECT_EQ(walk.next().value().library, 1);
}

TEST(OpenFiles, AreReadAfreshAfterClosing) {
  const TempFolder folder;
  const Host host({write_library(folder.path(), Main, {{.name = "old"}})});
  OwnedSpectrum spectrum;
  ASSERT_EQ(host.read(find_spectrum(host.libraries(), 0, 1).value(), *spectrum), 0);

  radida_request closing{.result = 5};
  // Closing the files leaves the result of the request untouched.
  EXPECT_EQ(newsearch(&closing, RADIDA_CLOSE_FILES), 5);
  // The libraries stay open while their files are replaced; the next read opens the new ones.
  write_library(folder.path(), Main, {{.id = 2, .name = "New"}});
  const Locator locator = find_spectrum(host.libraries(), 0, 2).value();
  ASSERT_EQ(host.read(locator, *spectrum), 0);
  EXPECT_STREQ(spectrum->name, "New");

  EXPECT_EQ(host.run(RADIDA_CLOSE_LIBRARIES), 0);
  // Closing twice is no error.
  EXPECT_EQ(host.run(RADIDA_CLOSE_LIBRARIES), 0);
  // A locator from before the closing no longer leads anywhere.
  EXPECT_EQ(host.read(locator, *spectrum), -7);
}

// Keeps one request as a member, so that a test can look at its other answers after values has
// returned the numbers.
class ThreeLibraries : public testing::Test {
 protected:
  /// What a code leaves in library_values, which are 99 before.
  std::array<int, 3> values(std::uint32_t code, const std::vector<int>& libraries,
                            std::string_view text = "") {
    // An entry that still reads 99 was not written, which tells it apart from a true 0.
    std::array answers = {99, 99, 99};
    request = host.request_for(libraries, text);
    request.library_values = answers.data();
    newsearch(&request, code);
    return answers;
  }

  TempFolder root;
  std::vector<LibraryFolder> folders = {
      write_library(root / "main", Main, {{.id = 5}, {.id = 70000}, {.id = 6}}),
      write_library(root / "wide", WideUser,
                    {{.id = 300, .library_number = 1, .compound_id = 1, .compound_hash = kHash}}),
      write_library(root / "user", User, {{.id = 258, .precursor_mz = 9000}, {.id = 2}})};
  Host host{folders};
  radida_request request{};
};

TEST_F(ThreeLibraries, AreSelectedAsEachCodeSays) {
  // Of four entries three are read, as many as there are libraries. Among these, 7 is no library
  // and is dropped.
  values(121, {2, 7, 1, 0});
  EXPECT_THAT(selection_of(host), ElementsAre(2, 1)) << "no more entries are read than libraries";
  values(RADIDA_COUNT_SPECTRA, {2, 1});
  // The kinds come back in the order of the selection: the user library 2 first, then the wide
  // one.
  EXPECT_THAT(std::span(request.library_kinds, 2), ElementsAre(2, 16));

  values(RADIDA_COUNT_SPECTRA, {});
  values(RADIDA_CLOSE_FILES, {0});
  ASSERT_EQ(host.open({folders[0]}), 0);
  // The selection has survived an empty list, the closing of files and a new opening, although
  // neither of its libraries is open now.
  EXPECT_THAT(selection_of(host), ElementsAre(2, 1));
  // With nothing open in the selection no entry is written, and the result reports this.
  EXPECT_THAT(values(RADIDA_COUNT_SPECTRA, {}), ElementsAre(99, 99, 99));
  EXPECT_EQ(+request.result, 1);

  // A read selects the locator's library, even when it is refused.
  request.locator.library = 0;
  EXPECT_EQ(newsearch(&request, RADIDA_READ_LIGHT), -102);
  EXPECT_THAT(selection_of(host), ElementsAre(0));
  request.locator.library = -1;
  newsearch(&request, RADIDA_READ_LIGHT);
  EXPECT_THAT(selection_of(host), IsEmpty());
}

TEST_F(ThreeLibraries, ReportCountsAndIdsInTheOrderOfTheSelection) {
  EXPECT_THAT(values(RADIDA_COUNT_SPECTRA, {2, 0}), ElementsAre(2, 3, 99));
  // The main library was written in the order 5, 70000, 6; the answers go by ID and not by place
  // in the file.
  EXPECT_THAT(values(RADIDA_LOWEST_IDS, {2, 0, 1}), ElementsAre(2, 5, 300));
  EXPECT_THAT(values(RADIDA_HIGHEST_IDS, {2, 0, 1}), ElementsAre(258, 70000, 300));
  EXPECT_EQ(+request.result, 0);
  EXPECT_EQ(host.run(RADIDA_COUNT_SPECTRA), 1);
  // Without a selection a count and an ID request answer differently, 1 and -102.
  EXPECT_EQ(host.run(RADIDA_LOWEST_IDS), -102);
}

TEST_F(ThreeLibraries, ReportTheFeaturesThatTheyLack) {
  // 1 stands for a library that lacks the feature, and file_number holds how many do.
  EXPECT_THAT(values(RADIDA_SELECTED_LACKING_FEATURE, {2, 0}, "2"), ElementsAre(0, 1, 99));
  EXPECT_EQ(+request.file_number, 1U);
  // This code looks at all open libraries in their own order, whatever is selected.
  EXPECT_THAT(values(RADIDA_ALL_LACKING_FEATURE, {2}, "19"), ElementsAre(1, 0, 1));
  EXPECT_THAT(values(RADIDA_ALL_LACKING_FEATURE, {2}, "0"), ElementsAre(1, 0, 0));
  EXPECT_THAT(values(RADIDA_ALL_LACKING_NUMBER_INDEXES, {2}), ElementsAre(1, 0, 1));
  EXPECT_EQ(+request.file_number, 2U);

  // Taking compound hashes from library 1 and giving PeakEm to library 2 each turn a 0 of the
  // previous answer into a 1.
  host.libraries().set_features(1, Feature::CompoundHashes, false);
  host.libraries().set_features(2, Feature::PeakEm, true);
  EXPECT_THAT(values(RADIDA_ALL_LACKING_FEATURE, {}, "0"), ElementsAre(1, 1, 1));

  // Refused numbers leave the array alone. "0" is valid, but "00" is not.
  for (const char* text : {"", "00", "21", "-1"}) {
    EXPECT_THAT(values(RADIDA_ALL_LACKING_FEATURE, {}, text), ElementsAre(99, 99, 99));
    EXPECT_EQ(+request.result, -1) << text;
  }
  values(RADIDA_SELECTED_LACKING_FEATURE, {9}, "2");
  EXPECT_EQ(+request.result, -1);
  EXPECT_EQ(host.run(RADIDA_ALL_LACKING_NUMBER_INDEXES), -1);
}

TEST(FeatureUpkeep, FollowsWhatAnEditHasLeftInTheFolder) {
  const TempFolder folder;
  const Host host({write_library(folder.path(), User, {})});
  // Writes into the folder of a library that is already open, as an edit would.
  LibraryWriter writer(folder.path(), User);
  writer.add({.precursor_mz = 9000,
              .compound_hash = kHash,
              .inchikey = kHash,
              .retention_indexes = {{'N', 1000}},
              .peak_text = "1\t1\n",
              .ri_texts = {"01"},
              .evaluation_texts = {"good"}});
  writer.index(CompoundIdIndex);
  writer.index(CatalogueNumberIndex);
  writer.finish();
  refresh_edited_features(host.libraries(), 0);
  // The first refresh leaves out the bits 0x1 and 0x4 for precursors and peak text. They belong to
  // the second one, which turns 0xDC1200 into 0xDC1205.
  EXPECT_EQ(host.libraries().features_of(0).bits(), 0xDC1200U);
  refresh_accurate_mz_features(host.libraries(), 0);
  EXPECT_EQ(host.libraries().features_of(0).bits(), 0xDC1205U);

  host.run(RADIDA_CLOSE_FILES);
  // Writes these three indexes again without keys. The RI index alone keeps its bit.
  for (const FileKind file : {RiIndex, RiTextIndex, CompoundHashIndex}) writer.index(file);
  writer.finish();
  fs::remove(writer.path(EvaluationIndex));
  folder.write("inchikey.inu", std::string(5000, '?'));
  refresh_edited_features(host.libraries(), 0);
  // 0x41005 is 0x40000 for the unreadable InChIKey index, 0x1000 for the RI index, and the 0x5
  // that this refresh does not touch.
  EXPECT_EQ(host.libraries().features_of(0).bits(), 0x41005U)
      << "an empty RI index and an unreadable one keep their features";
}

TEST(FeatureUpkeep, JudgesTheFilesOfAUserLibrary) {
  const TempFolder folder;
  isam::Instance isam;
  LibraryWriter writer(folder.path(), User);
  // Rewrites an index with one key, or with none if key is nullopt. An empty string is still a
  // key, which the last case depends on.
  const auto replace = [&](FileKind index, const std::optional<std::string>& key) {
    // A file that is still open would go on answering with the previous key.
    isam.close_idle_files();
    writer.index(index);
    if (key) writer.add_keyed_record(index, bytes_of(*key), {});
    writer.finish();
  };
  // An empty folder has nothing that stands in the way.
  EXPECT_TRUE(may_receive_accurate_mz(isam, folder.path()));
  // The first key decides again: 00 00 01 rules the library out, and a key that starts with 1 does
  // not.
  replace(PeakPm0Index, "\0\0\1"s);
  EXPECT_FALSE(may_receive_accurate_mz(isam, folder.path()));
  replace(PeakPm0Index, "\1");
  EXPECT_TRUE(may_receive_accurate_mz(isam, folder.path()));
  // The mere presence of this file is enough for a no, even when it is empty.
  folder.write("mzbin.dbu", "");
  EXPECT_FALSE(may_receive_accurate_mz(isam, folder.path()));

  // The index alone does not do; its data file has to be there as well, though both may be empty.
  replace(LossAm0Index, std::nullopt);
  EXPECT_FALSE(has_loss_am0_files(isam, folder.path()));
  folder.write("loss_am0.dbu", "");
  EXPECT_TRUE(has_loss_am0_files(isam, folder.path()));
  // Once the index holds this empty key, the pair of files no longer counts.
  replace(LossAm0Index, "");
  EXPECT_FALSE(has_loss_am0_files(isam, folder.path()));
}

}  // namespace
}  // namespace radida::test
