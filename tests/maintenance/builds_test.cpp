// Rebuilding the optional indexes of a library.
#include <regex>
#include <set>

#include "maintenance/builds/posting_store.h"
#include "maintenance/edited_library.h"
#include "maintenance/keys/derived_keys.h"
#include "storage/library/accurate_id_list.h"
#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/stored_number.h"
#include "support/library_writer.h"
#include "support/molfiles.h"
#include "support/system.h"

namespace radida::test {
namespace {

using namespace std::string_literals;
using testing::Contains;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Key;
using testing::Not;
using testing::Pair;

// What the tests need to know about one build: the request code that runs it, the files it leaves
// and the features that its index turns on.
struct Build {
  std::uint32_t code;
  std::string index;
  std::string log;
  Features features;
};

// The order matters. The tests take the first three as indexes to compare with those that edits
// keep, and the first four as builds after which the library can still be edited. Lists of
// expected results follow it too.
const Build kBuilds[] = {
    {RADIDA_BUILD_EXACT_MASS_INDEX, "exactmw.inu", "exactmw.inu.log", {}},
    {RADIDA_BUILD_RI_INDEX, "rivalues.inu", "rivalues.inu.log", Feature::RetentionIndexes},
    {RADIDA_BUILD_INCHIKEY_INDEX, "inchikey.inu", "inchikey.inu.log", Feature::Inchikeys},
    {RADIDA_BUILD_LOSS_INDEX, "loss_am0.inu", "loss_am0.dbu.log", Feature::LossAm0},
    {RADIDA_BUILD_ACCURATE_MZ_INDEX,
     "peak_em1.inu",
     "peak_em1.dbu.log",
     {Feature::PeakEm1, Feature::LossEm1}},
};

// The mass of an electron. Accurate peaks are indexed with it added for positive ions and taken
// off for negative ones; losses are not shifted.
constexpr double kElectron = 0.00054858;

class Builds : public EditedLibrary {
 protected:
  /// Takes the place of the empty library.
  void store(LibraryKind kind, const std::vector<StoredSpectrum>& spectra) {
    // The library is closed before its folder is deleted, so that no open file belongs to a folder
    // that is gone.
    host.run(RADIDA_CLOSE_LIBRARIES);
    std::filesystem::remove_all(path(""));
    library = write_library(temp / "lib", kind, spectra);
    reopen();
  }

  void store_copies(std::uint32_t count, StoredSpectrum spectrum) {
    std::vector<StoredSpectrum> spectra;
    // The IDs run from 1 without gaps; the spectrum was passed by value, so its own ID serves as
    // the counter.
    for (spectrum.id = 1; spectrum.id <= count; ++spectrum.id) spectra.push_back(spectrum);
    store(LibraryKind::User, spectra);
  }

  /// With "<time>" for each time, and LF for CR LF.
  std::string log(std::string_view name) const {
    // The day may be padded with a blank, which the character class in front of its last digit
    // allows.
    const std::regex time(R"(\w{3} [ \d]\d \d\d:\d\d:\d\d \d{4})");
    const std::string text = std::regex_replace(read_file(path(name)), time, "<time>");
    // Checked before the conversion below, which would hide a line that ends without a carriage
    // return.
    EXPECT_EQ(std::ranges::count(text, '\r'), std::ranges::count(text, '\n'));
    return std::regex_replace(text, std::regex("\r\n"), "\n");
  }

  /// Each key of a peak index with its record.
  std::vector<std::pair<std::string, std::string>> lists(const std::string& name) {
    std::vector<std::pair<std::string, std::string>> found;
    // The .inu file holds the keys, and each position in it leads to a record of IDs in the .dbu
    // file of the same name.
    for (const auto& [key, position] : keys(name + ".inu")) {
      found.emplace_back(key, record(name + ".dbu", position));
    }
    return found;
  }

  /// Value, intensity and polarity.
  using Entries = std::vector<std::tuple<double, int, bool>>;

  // Collects what an accurate index holds for one spectrum, in key order and therefore by rising
  // value. Any name but peak_em1 is read in the layout for losses.
  Entries entries(const std::string& name, std::uint32_t id) {
    const auto layout =
        name == "peak_em1" ? AccurateLayout::Peaks : AccurateLayout::PrecisionLosses;
    Entries found;
    for (const auto& [key, list] : lists(name)) {
      AccurateListReader reader(bytes_of(list), layout);
      while (const auto entry = reader.next()) {
        // A list stores the upper part of the ID once, in its header, and the low 16 bits with
        // each entry. Both are joined to compare with a full ID.
        if ((std::uint32_t{reader.segment()} << 16 | entry->id_offset) != id) continue;
        found.emplace_back(packed_f32_to_dbl(entry->value), entry->rank,
                           decode_accurate_key(bytes_of(key), layout)->negative);
      }
    }
    return found;
  }

  void damage_record(std::uint32_t id) {
    // The position is looked up while the library can still be read. Its files are then closed, so
    // that the record can be overwritten through a handle of its own.
    const std::uint32_t position = find_spectrum(host.libraries(), 0, id)->position;
    host.run(RADIDA_CLOSE_FILES);
    ASSERT_TRUE(isam::RecordFile::open(path("user.dbu"), isam::Access::Write)
                    ->write(position, bytes_of("torn")));
  }

  // Builds work in files with .new or .tmp in their names, so such a name in the folder means that
  // one did not clean up.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(path(""))) {
      const std::string name = file.path().filename().string();
      if (contains(name, ".new") || contains(name, ".tmp")) names.push_back(name);
    }
    return names;
  }
};

// The tolerance grows with the value, as the precision of a packed number does. At 199.4 it is
// about 0.000004, far less than the electron's 0.00055, so a missing shift would still fail.
auto entry(double value, int intensity, bool negative = false) {
  return FieldsAre(DoubleNear(value, 2e-8 * value), intensity, negative);
}

// Gives every build something to index: a formula, a retention index, a nominal loss of 1 from
// weight 100 and peak 99, and an accurate peak below the precursor. The precursor is in
// hundredths, so 10100 means 101.
const StoredSpectrum kForAllIndexes = {.synonyms = {"$:29s=1000"},
                                       .formula = "C7H16",
                                       .mw = 100,
                                       .peaks = {{99, 999}},
                                       .precursor_mz = 10100,
                                       .peak_text = "99.1\t999\n"};

// A build must give exactly the keys that edits would have kept. Otherwise a later delete, which
// works out the keys to remove from the spectrum, would leave some behind.
TEST_F(Builds, GiveTheKeysThatEditsKeptAndThatADeleteFinds) {
  add(*rich_spectrum());
  add({.formula = "C6H4Br2", .tags = {"$:29s=1190/4/9 n=1180 p=1700"}});
  add({.formula = "CH4", .comment = "Gas RI=100"});
  add({.name = "Nothing to index"});
  add({.formula = "C2H6"});
  // Leaves a spectrum out again, so the kept indexes have been through a removal as well as adds.
  ASSERT_EQ(remove(5), RADIDA_OK);
  for (const Build& build : std::span(kBuilds).first(3)) {
    const Keys kept = keys(build.index);
    // Guards against comparing two indexes that are empty or nearly so.
    ASSERT_GE(kept.size(), 4U);
    remove_files({build.index});
    EXPECT_EQ(host.run(build.code), RADIDA_OK);
    EXPECT_EQ(keys(build.index), kept) << build.index;
  }
  EXPECT_EQ(log("exactmw.inu.log"),
            "*** Exact mass indexing started <time>. Library has 4 spectra ***\n"
            "Spectrum id=4 CAS=0 has no chemical formula (8)\n"
            "Last id=4. Exiting (4,100)\n"
            "*** Completed. Last id=4, indexed 3 spectra ***\n");

  // Argon has no stored key, so the key that the build computes is known to the index alone. The
  // delete below must still find it.
  add({.name = "Gets its InChIKey only from a build", .formula = "Ar", .peaks = {{20, 999}}});
  // The accurate index is left out, because a library that has it refuses edits.
  for (const Build& build : std::span(kBuilds).first(4)) ASSERT_EQ(host.run(build.code), RADIDA_OK);
  for (std::uint32_t id = 1; id <= 5; ++id) EXPECT_EQ(remove(id), RADIDA_OK);
  EXPECT_THAT(all_indexes(), IsEmpty());
  EXPECT_THAT(leftovers(), IsEmpty());
}

// Spectrum 1 has a tag, so the RI=5 in its comment is ignored. Spectra 2 and 3 have none and use
// their comments. The plain number 1999 in the last comment is not taken for an index.
TEST_F(Builds, RetentionIndexesComeFromTagsElseFromTheComment) {
  store(LibraryKind::User, {{.id = 1, .synonyms = {"$:29n=900 ai=910"}, .comment = "RI=5"},
                            {.id = 2, .comment = "RI=1234"},
                            {.id = 3, .comment = "SemiStdNP=700"},
                            {.id = 4, .comment = "1999"}});
  radida_request request = host.request();
  // Decides the column type of a comment that names none: RI=1234 is filed under P. SemiStdNP
  // names its own and goes under M.
  request.options.ri_options = RADIDA_RI_POLAR;
  ASSERT_EQ(newsearch(&request, RADIDA_BUILD_RI_INDEX), RADIDA_OK);

  std::vector<std::tuple<std::uint32_t, char, std::uint32_t>> found;
  for (const auto& [key, word] : keys("rivalues.inu")) {
    const RiKey decoded = RiKey::decode(bytes_of(key));
    found.emplace_back(decoded.id, decoded.column_type, word & 0x3FFF);
  }
  EXPECT_THAT(found, ElementsAre(FieldsAre(1, 'N', 900), FieldsAre(1, 'V', 910),
                                 FieldsAre(2, 'P', 1234), FieldsAre(3, 'M', 700)));
  EXPECT_THAT(log("rivalues.inu.log"), EndsWith("Last id=4, indexed 3 spectra ***\n"));
}

TEST_F(Builds, AnInchikeyBuildRemovesAScratchFileLeftBehind) {
  ASSERT_EQ(add({.name = "Argon", .formula = "Ar"}), RADIDA_OK);
  // The build has to clear a scratch file of this name before it can make its own.
  temp.write("lib/inchikey.inu.tmp", "left by a crash");
  ASSERT_EQ(host.run(RADIDA_BUILD_INCHIKEY_INDEX), RADIDA_OK);
  EXPECT_THAT(leftovers(), IsEmpty());

  // One that cannot be removed stops the build before the index is touched.
  const Keys before = keys("inchikey.inu");
  // Turns the scratch name into a folder with a file in it, which cannot be deleted as a file.
  temp.write("lib/inchikey.inu.tmp/held", "");
  EXPECT_EQ(host.run(RADIDA_BUILD_INCHIKEY_INDEX), RADIDA_E_BUILD_FILE_FAILED);
  EXPECT_EQ(keys("inchikey.inu"), before);
  EXPECT_TRUE(host.libraries().features_of(0).has(Feature::Inchikeys));
}

TEST_F(Builds, ALogOfAnRiKeyNotAddedCountsTheEntriesWithoutValueToo) {
  const std::string file = path("refusing.inu");
  ASSERT_EQ(host.engine()
                .isam.create(file, *index_format(FileKind::RiIndex, LibraryKind::User))
                ->commit(),
            isam::Error::None);
  // Opened without write access, so that adding a key fails and the log line is written.
  auto index = host.engine().isam.open(file);
  // The upper half of the header byte counts two values. The first is 0 and gives no key, so the
  // failure comes at the second, 1000 or 0x3e8. The estimated value makes the total 3.
  PackedRiSet indexes{.block = {.header = 2 << 4, .types = {'N', 'P'}, .values = {0, 1000}},
                      .estimated = 910};
  std::string log;
  EXPECT_NE(maintenance::add_ri_keys(*index, 7, indexes, log), isam::Error::None);
  EXPECT_THAT(log, HasSubstr(", rec=2 of 3, Column type=P(0x50), Value=0x000003e8\n"));
}

// The five spectra take different ways. The first has a full key to copy. The second has a tag
// that is too short, so its key is computed from the drawing. Argon is computed from its formula
// alone, methane is not and counts as missed, and the last drawing cannot be used.
TEST_F(Builds, InchikeysAreCopiedOrComputed) {
  SKIP_WITHOUT_INCHI();
  const std::string methanol = Sketch{"C O", "1-2"}.entry();
  store(LibraryKind::User,
        {{.id = 1, .synonyms = {"$:28" + kCaffeineKey}, .structure_number = 1},
         {.id = 2, .synonyms = {"$:28SHORT"}, .structure_number = 1},
         {.id = 3, .formula = "Ar"},
         {.id = 4, .formula = "CH4"},
         {.id = 5, .structure_number = static_cast<std::int32_t>(methanol.size()) + 1}});
  temp.write("lib/usrstruc.db", methanol + std::string(kGlycan) + "$$$$\n");
  ASSERT_EQ(host.run(RADIDA_BUILD_INCHIKEY_INDEX), RADIDA_OK);

  const std::string none = "None" + std::string(23, '\0');
  EXPECT_THAT(keys("inchikey.inu"),
              ElementsAre(Key(none), Key(none), Key("OKKJLVBELUTLKV-UHFFFAOYSA-N"),
                          Key(kCaffeineKey), Key("XKRFYHLGVUSROY-UHFFFAOYSA-N")));
  EXPECT_EQ(log("inchikey.inu.log"),
            "*** Indexing InChIKeys started <time>. Library has 5 spectra ***\n"
            "*** Completed. <time>. Last id=5, indexed 5 spectra of 5:\n"
            "*** 1 copied, 2 created, 1 missed, 1 failed (1 KCF)\n"
            "\nLibrary IDs of 2 spectra with created InChIKeys:\n2\n3\n");
}

TEST_F(Builds, AnInchikeyThatCannotBeComputedAgainStillGoesWithItsSpectrum) {
  ASSERT_EQ(add({.name = "Indexed where its key could be computed"}), RADIDA_OK);
  ASSERT_EQ(add({.name = "Other"}), RADIDA_OK);
  {
    // Puts the caffeine key in place of the first "None" entry, as if it had been computed once.
    // The spectrum itself offers nothing to compute it from, so the delete has to find the entry
    // another way. The block closes the index before that delete opens it.
    auto index = host.engine().isam.open(path("inchikey.inu"), isam::Access::Write);
    const isam::Entry none = index->first();
    ASSERT_EQ(index->remove(none.key, none.position), isam::Error::None);
    ASSERT_EQ(index->add(bytes_of(kCaffeineKey), none.position), isam::Error::None);
    ASSERT_EQ(index->commit(), isam::Error::None);
  }
  ASSERT_EQ(remove(1), RADIDA_OK);
  EXPECT_THAT(keys("inchikey.inu"), ElementsAre(Key(testing::StartsWith("None"))));
}

// Spectrum 1 has two peaks of equal height: the one at 99 gets rank 0x10 and the one at 90 gets
// 0x0F. Its peak at 100 is no loss and takes no rank. In spectrum 2 the peak at 90, of height 4,
// is left out, and spectrum 3 has no weight to subtract from.
TEST_F(Builds, NominalLossesAreListedByRankAndSegment) {
  store(LibraryKind::WideUser, {{.id = 1, .mw = 100, .peaks = {{90, 5}, {99, 5}, {100, 999}}},
                                {.id = 2, .mw = 100, .peaks = {{90, 4}, {99, 999}}},
                                {.id = 3, .peaks = {{99, 999}}},
                                {.id = 0x10007, .mw = 51, .peaks = {{50, 999}}}});
  ASSERT_EQ(host.run(RADIDA_BUILD_LOSS_INDEX), RADIDA_OK);
  // ID 0x10007 gets a list of its own, in segment 1 with offset 7. The log counts keys by loss, so
  // the two lists of loss 1 are one key with 3 entries in total.
  EXPECT_THAT(lists("loss_am0"),
              ElementsAre(Pair("\2\0\x10\0\2\0"s, "\1\0\2\0"s), Pair("\2\0\x10\1\1\0"s, "\7\0"s),
                          Pair("\x0B\0\x0F\0\1\0"s, "\1\0"s)));
  EXPECT_THAT(log("loss_am0.dbu.log"),
              EndsWith("*** Completed <time>. IDs: 1-65543, indexed 3 spectra, 4 peaks (NumKeys=2 "
                       "MaxArrayLen=2 MaxTotArrayLen=3) ***\n"));
}

TEST_F(Builds, LongListsAreCutIntoRecordsOfAtMost2000Bytes) {
  store_copies(1001, kForAllIndexes);
  const auto sizes = [&](const std::string& name) {
    // A multiset sorts by size, so the expected numbers rise whatever the order of the records.
    std::multiset<std::size_t> found;
    for (const auto& [key, list] : lists(name)) found.insert(list.size());
    return found;
  };
  ASSERT_EQ(host.run(RADIDA_BUILD_LOSS_INDEX), RADIDA_OK);
  // An ID takes 2 bytes here: 1000 of them fill a record, and the last one goes into a second.
  EXPECT_THAT(sizes("loss_am0"), ElementsAre(2, 2000));
  ASSERT_EQ(host.run(RADIDA_BUILD_ACCURATE_MZ_INDEX), RADIDA_OK);
  // 3 bytes of header, 5 for the first entry and 3 for each further one: 664 entries, then 337.
  EXPECT_THAT(sizes("peak_em1"), ElementsAre(1016, 1997));
}

TEST_F(Builds, AccurateListsHaveTheseBytes) {
  // The peak at 256.0 lies above the precursor of 200 and gives no loss, so the log counts 2
  // losses and not 3.
  store(LibraryKind::User,
        {{.id = 1, .precursor_mz = 20000, .peak_text = "100.0\t7\n"},
         {.id = 2, .precursor_mz = 20000, .peak_text = "100.0\t1\n256.0\t100\n"}});
  ASSERT_EQ(host.run(RADIDA_BUILD_ACCURATE_MZ_INDEX), RADIDA_OK);
  // 100 is the packed 0x74800000, and an electron adds 1150.5 to that. 0.0002 is the word 0x751C.
  EXPECT_THAT(lists("peak_em1"), Contains(Pair("\x74\x80\x04\x7F\x64\x7F\x04\1\0\2\0"s,
                                               "\x80\x74\0\1\0\x64\x7F\x04\2\0\x81"s)));
  EXPECT_THAT(lists("loss_em1"), ElementsAre(Pair("\x74\x80\0\0\x64\0\0\1\0\2\0\x1C\x75"s,
                                                  "\x80\x74\0\1\0\x64\0\0\x75\x1C\2\0\x81\xF8"s)));
  EXPECT_EQ(log("loss_em1.dbu.log"),
            "*** Accurate loss indexing started <time>. Library has 2 spectra ***\n"
            "*** Completed <time>. IDs: 1-2, indexed 2 spectra, 2 losses ***\n");
  // Once the accurate indexes exist, edits are refused.
  EXPECT_EQ(add(NewSpectrum{}), RADIDA_E_NOT_EDITABLE);
}

TEST_F(Builds, AccuratePeaksFollowPrecursorAndCharge) {
  const auto charge = [](int value) { return bytes_from({4, value}); };
  const std::string one_peak = "150.25\t9\n";
  // In spectrum 1 the peaks at 0.9 and 4000.1, the one without intensity and those from 199.5 to
  // 201.5, close to the precursor of 200, are dropped before scaling. The highest left is 10, so
  // the 5 at 199.4 becomes 50. The peak at 201.6 stays but lies above the precursor and gives no
  // loss.
  store(LibraryKind::WideUser,
        {{.id = 1,
          .precursor_mz = 20000,
          .peak_text = "0.9\t9\n50\t0\n199.4\t5\n199.5\t99\n201.5\t99\n201.6\t10\n4000.1\t99\n"},
         {.id = 2, .precursor_mz = 20000, .trailing_fields = charge(2), .peak_text = one_peak},
         {.id = 3, .precursor_mz = 20000, .trailing_fields = charge(-1), .peak_text = one_peak},
         {.id = 4, .peak_text = "60\t2e8\n70\t16000\n80\t5e7\n"},
         {.id = 0x20005, .peaks = {{60, 999}, {70, 100}}, .precursor_mz = 10050}});
  ASSERT_EQ(host.run(RADIDA_BUILD_ACCURATE_MZ_INDEX), RADIDA_OK);

  EXPECT_THAT(entries("peak_em1", 1),
              ElementsAre(entry(199.4 + kElectron, 50), entry(201.6 + kElectron, 100)));
  EXPECT_THAT(entries("loss_em1", 1), ElementsAre(entry(0.6, 50)));
  EXPECT_THAT(entries("peak_em1", 2), ElementsAre(entry(150.25 + kElectron, 100)));
  // A charge of 2 leaves the peak in its index but gives no loss.
  EXPECT_THAT(entries("loss_em1", 2), IsEmpty());
  EXPECT_THAT(entries("peak_em1", 3), ElementsAre(entry(150.25 - kElectron, 100, true)));
  EXPECT_THAT(entries("loss_em1", 3), ElementsAre(entry(49.75, 100, true)));
  // Intensities are scaled to 100, so 5e7 of 2e8 is 25. The peak of 16000 rounds to 0 but is kept,
  // unlike one whose stated intensity is 0.
  EXPECT_THAT(
      entries("peak_em1", 4),
      ElementsAre(entry(60 + kElectron, 100), entry(70 + kElectron, 0), entry(80 + kElectron, 25)));
  EXPECT_THAT(entries("loss_em1", 4), IsEmpty());
  // Without accurate peaks the nominal ones are used: 100.50 less 70 and less 60 gives these
  // losses, and 100 of 999 is 10.
  EXPECT_THAT(entries("loss_em1", 0x20005), ElementsAre(entry(30.5, 10), entry(40.5, 100)));
}

TEST_F(Builds, ACancelAtAnyStageLeavesNoIndex) {
  store_copies(250, kForAllIndexes);
  for (const Build& build : kBuilds) {
    for (const std::uint32_t percent : {10, 75}) {
      SCOPED_TRACE(build.index + " at " + std::to_string(percent));
      // A complete index is built first, so the cancelled build that follows must also take away
      // the one it was to replace.
      ASSERT_EQ(host.run(build.code), RADIDA_OK);
      EXPECT_TRUE(host.libraries().features_of(0).has(build.features));

      radida_request request = host.request();
      // The callback captures nothing, so the percentage at which it should cancel travels in the
      // request's tag and comes back with each message.
      request.work.words.progress_tag = percent;
      request.progress_callback = [](radida_progress* message) {
        message->answer = message->percent == message->tag ? 1 : 0;
      };
      EXPECT_EQ(newsearch(&request, build.code), RADIDA_E_CANCELLED);
      EXPECT_FALSE(has_file(build.index));
      EXPECT_FALSE(host.libraries().features_of(0).has_any(build.features));
      EXPECT_THAT(log(build.log), HasSubstr("*** Terminated"));
      EXPECT_THAT(leftovers(), IsEmpty());
    }
  }
  EXPECT_THAT(log("rivalues.inu.log"), HasSubstr("Last id=200. Exiting (100,100)\n"));
}

TEST_F(Builds, AnEmptyLossListStillWeighsInTheWritingProgress) {
  // One peak and no precursor: the writing phase has 2 units for the peak and 2 for the missing
  // losses, so the peak's two steps take it from 50 % to 63 % and 75 %.
  StoredSpectrum spectrum = kForAllIndexes;
  spectrum.precursor_mz = 0;
  store_copies(1, spectrum);
  // Static because a callback without captures can reach no local variable. It is cleared so that
  // a repeated run does not start with old values.
  static std::vector<int> queried;
  queried.clear();
  radida_request request = host.request();
  request.progress_callback = [](radida_progress* message) {
    if (message->type == RADIDA_PROGRESS_CANCEL_QUERY) queried.push_back(message->percent);
  };
  ASSERT_EQ(newsearch(&request, RADIDA_BUILD_ACCURATE_MZ_INDEX), RADIDA_OK);
  ASSERT_THAT(entries("loss_em1", 1), IsEmpty());
  // The two iterators below need at least two entries. Each step is worth 12.5 %, so the first
  // ends at 62.5 and is reported as 63.
  ASSERT_GE(queried.size(), 2U);
  EXPECT_THAT(std::vector(queried.end() - 2, queried.end()), ElementsAre(63, 75));
}

TEST_F(Builds, AnUnreadableSpectrumStopsOnlyTheRetentionIndexBuild) {
  store_copies(3, kForAllIndexes);
  // Leaves a good index behind, so that the failed build below can be seen to keep it: it still
  // has three keys afterwards.
  ASSERT_EQ(host.run(RADIDA_BUILD_RI_INDEX), RADIDA_OK);
  damage_record(2);
  for (const Build& build : kBuilds) {
    // The other builds log the spectrum they cannot read, leave it out and go on with the next.
    EXPECT_EQ(host.run(build.code),
              build.code == RADIDA_BUILD_RI_INDEX ? RADIDA_E_STORED_RECORD_UNREADABLE : RADIDA_OK);
  }
  EXPECT_EQ(keys("rivalues.inu").size(), 3U);
  EXPECT_THAT(log("exactmw.inu.log"), HasSubstr("previous id=1 err="));
  EXPECT_THAT(log("peak_em1.dbu.log"), HasSubstr("reading spectrum ID = 2 \n"));
  EXPECT_THAT(entries("peak_em1", 2), IsEmpty());
  EXPECT_THAT(entries("peak_em1", 1), Not(IsEmpty()));
}

TEST_F(Builds, RefuseWhatIsNotTheirs) {
  // The library is still empty here, and no build accepts that.
  for (const Build& build : kBuilds) EXPECT_EQ(host.run(build.code), RADIDA_E_WRONG_LIBRARY);
  EXPECT_TRUE(has_file("exactmw.inu")) << "an empty library keeps its index";
  EXPECT_THAT(log("exactmw.inu.log"), HasSubstr("cannot read number of spectra"));

  const StoredSpectrum methane = {.formula = "CH4", .mw = 16, .peaks = {{15, 999}}};
  ASSERT_EQ(host.open({write_library(temp / "main", LibraryKind::Main, {methane}),
                       write_library(temp / "Zirk_RI", LibraryKind::User, {methane})}),
            RADIDA_OK);
  // Runs the builds in the order of kBuilds and gathers their results, so a position in an
  // expected list belongs to exact mass, retention index, InChIKey, loss or accurate m/z. A stated
  // kind overrides the one in the request.
  const auto results = [&](const std::vector<int>& libraries, std::string_view text = "",
                           std::uint8_t stated_kind = 0) {
    std::vector<std::int32_t> found;
    for (const Build& build : kBuilds) {
      radida_request request = host.request_for(libraries, text);
      if (stated_kind != 0) request.library_kinds[0] = stated_kind;
      found.push_back(newsearch(&request, build.code));
    }
    return found;
  };
  EXPECT_THAT(results({0, 1}), testing::Each(RADIDA_E_NOT_ONE_LIBRARY));
  EXPECT_THAT(results({0}), ElementsAre(-17, -17, 0, 0, -17));
  EXPECT_THAT(results({0}, "mainlib", RADIDA_USER_LIBRARY), ElementsAre(-17, -17, -17, 0, -17));
  // With this text the exact mass build accepts the main library, and its index gets the ending
  // .in6.
  EXPECT_THAT(results({0}, "the mainlib"), ElementsAre(0, -17, 0, 0, -17));
  EXPECT_TRUE(platform::file_exists(temp / "main/exactmw.in6"));
  EXPECT_THAT(results({1}), ElementsAre(0, -17, 0, 0, -17));
}

TEST(PostingStore, GathersEachListFromAllItsSpills) {
  using maintenance::Posting;
  const TempFolder temp;
  // The store holds 7 postings in memory and writes them out when they are full, so the entries of
  // a list end up scattered over several spills.
  maintenance::PostingStore store(temp / "postings", 7);
  std::map<std::uint32_t, std::set<Posting>> expected;
  for (std::uint32_t i = 0; i < 100; ++i) {
    // Squares modulo 5 give 0, 1 or 4, so lists 2 and 3 stay empty and must not be reported. The
    // values do not repeat, since 101 is prime and i stays below it, so the sets above lose
    // nothing.
    const Posting posting{.list = i * i % 5, .value = i * 37 % 101, .id_offset = 1};
    expected[posting.list].insert(posting);
    ASSERT_TRUE(store.add(posting));
  }
  // 100 postings make 14 full spills of 7, which is 98. The other two wait in memory, so the store
  // must be flushed before it is read.
  EXPECT_EQ(read_file(temp / "postings").size(), 98 * sizeof(Posting));
  ASSERT_TRUE(store.flush());
  EXPECT_THAT(store.lists(), ElementsAre(0, 1, 4));
  for (const auto& [list, postings] : expected) {
    // The set is sorted, so reading must also put the entries in order, though they were added out
    // of order.
    EXPECT_THAT(store.read(list).value(), ElementsAreArray(postings));
  }
}

}  // namespace
}  // namespace radida::test
