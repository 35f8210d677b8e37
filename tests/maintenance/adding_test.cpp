// Adding spectra to a user library: what is stored, under which keys, and what is refused.
#include "maintenance/edited_library.h"
#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/names/name_hash.h"
#include "storage/spectrum/stored_number.h"
#include "support/system.h"

namespace radida::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using testing::Pair;
using testing::SizeIs;

using Adding = EditedLibrary;

// Gives the key as raw bytes, the form in which the fixture returns keys, so it can be searched
// for or compared directly.
std::string hash_key(std::string_view text) {
  return std::string(text_of(ByteWriter().u32(name_hash(text)).view()));
}

// Sort keys have a fixed width of 18. A longer text must not be passed, because the unsigned
// subtraction would wrap round.
std::string padded(std::string text) { return text.append(18 - text.size(), ' '); }

// The add also writes into the caller's record: the ID given, the source and the locator. The
// source keeps its 0x80 bit while the 8 becomes a 2. The rest is read back after reopening, so it
// comes from the files and not from memory.
TEST_F(Adding, ARichSpectrumReadsBackWhole) {
  OwnedSpectrum added = rich_spectrum();
  added->source = 0x88;
  ASSERT_EQ(add(*added), RADIDA_OK);
  EXPECT_EQ(+added->id_low, 1U);
  EXPECT_EQ(+added->source, 0x82);
  EXPECT_EQ(+added->locator.file_kind, 8);
  // Taken before the reopening, to compare the features kept up during the edit with those worked
  // out afresh from the files.
  const Features kept_up = host.libraries().features_of(0);
  reopen();
  EXPECT_EQ(kept_up.bits(), host.libraries().features_of(0).bits());

  const OwnedSpectrum stored = read(1);
  EXPECT_EQ(+stored->locator.position, +added->locator.position);
  EXPECT_STREQ(stored->name, "Caffeine");
  EXPECT_STREQ(stored->comment, "From coffee");
  EXPECT_EQ(+stored->mw, 194U);
  EXPECT_NEAR(packed_f32_to_dbl(stored->exact_mass), 194.08038, 1e-5);
  EXPECT_NEAR(stored_value_to_dbl(stored->precursor_mz), 195.0877, 1e-5);
  EXPECT_EQ(+stored->precursor_type, 0x2003);
  EXPECT_EQ(+stored->charge, 1);
  EXPECT_EQ(+stored->compound_id, 77U);
  EXPECT_EQ(stored->compound_hash, kCaffeineKey);
  // The value takes the low 14 bits of the word, so the bits above it are masked off.
  EXPECT_EQ(stored->ri.values[0] & 0x3FFF, 1835U);
  EXPECT_THAT(strings_of(tags_of(*stored)),
              testing::IsSupersetOf({"1,3,7-Trimethylxanthine", "$:03[M+H]+", "$:32Checked"}));
  EXPECT_THAT(strings_of(ridata_of(*stored)), ElementsAre("01Column A", "note"));
  EXPECT_THAT(strings_of(status_texts_of(*stored)), ElementsAre("Checked"));
  ASSERT_EQ(+stored->peak_lines_count, 3);
  EXPECT_STREQ(stored->peak_lines[1], "138.0662\t999");
}

// An edit tells the features what it saw of the folder: files found missing before a later edit
// made them, and first keys judged before the commit, must give what the files say afterwards.
TEST_F(Adding, FeaturesFollowTheSideFilesThatEditsMakeAndRemove) {
  constexpr Features kSideFeatures = {Feature::RiTexts, Feature::EvaluationTexts,
                                      Feature::CompoundIds, Feature::CompoundHashes};
  ASSERT_EQ(add({.name = "Plain", .formula = "CH4"}), RADIDA_OK);
  ASSERT_EQ(add({.name = "Plain too", .formula = "C2H6"}), RADIDA_OK);
  ASSERT_FALSE(has_file("ridata.inu"));
  EXPECT_FALSE(host.libraries().features_of(0).has_any(kSideFeatures));
  OwnedSpectrum added = rich_spectrum();
  ASSERT_EQ(add(*added), RADIDA_OK);
  EXPECT_TRUE(host.libraries().features_of(0).has(kSideFeatures));
  // The plain spectra have no such texts, so this removal empties ridata.inu and the file goes
  // with it. The features must follow at once, and again after reopening.
  ASSERT_EQ(remove(added->id_low), RADIDA_OK);
  ASSERT_FALSE(has_file("ridata.inu"));
  EXPECT_FALSE(
      host.libraries().features_of(0).has_any({Feature::RiTexts, Feature::EvaluationTexts}));
  reopen();
  EXPECT_FALSE(
      host.libraries().features_of(0).has_any({Feature::RiTexts, Feature::EvaluationTexts}));
}

TEST_F(Adding, ARichSpectrumIsFoundByEveryLookup) {
  // Takes ID 1, so that the caffeine spectrum is the second record and a lookup that returns the
  // first entry fails.
  ASSERT_EQ(add({.name = "Other", .formula = "CH4"}), RADIDA_OK);
  OwnedSpectrum added = rich_spectrum();
  ASSERT_EQ(add(*added), RADIDA_OK);
  const std::uint32_t position = added->locator.position;

  // The last two texts reach the same spectrum by its name and by a synonym, with case and an
  // extra blank ignored.
  const std::pair<std::uint32_t, std::string_view> lookups[] = {
      {RADIDA_FIND_BY_ID, "2"},          {RADIDA_FIND_BY_CAS, "58082"},
      {RADIDA_FIND_BY_WEIGHT, "194"},    {RADIDA_FIND_BY_CATALOGUE_NUMBER, "4711"},
      {RADIDA_FIND_BY_NAME, "caffeine"}, {RADIDA_FIND_BY_NAME, "1,3,7-trimethyl xanthine"},
  };
  for (const auto& [code, text] : lookups) {
    std::array<Locator, 4> found{};
    radida_request request = host.request(text);
    request.request_code = code;
    request.locators = found.data();
    request.capacity = found.size();
    EXPECT_EQ(newsearch(&request, code), RADIDA_OK) << text;
    // A name lookup answers in the request's own locator, the others in the array.
    EXPECT_EQ(code == RADIDA_FIND_BY_NAME ? +request.locator.position : +found[0].position,
              position)
        << text;
  }

  EXPECT_EQ(keys("form.inu").find(hash_key("C8H10N4O2"))->second, position);
  // The precursor is stored in hundredths with the high byte first: 195.0877 becomes 19509, which
  // is 0x4C35.
  EXPECT_THAT(keys("precmz.inu"), ElementsAre(Pair("\0\0\x4C\x35"s, position)));
  EXPECT_THAT(keys("cpdid.inu"), ElementsAre(Pair("\0\0\0\x4D"s, position)));
  // This index has no entry for the spectrum without a key, whereas inchikey.inu files it under
  // "None", filled with zeros to 27 bytes.
  EXPECT_THAT(keys("cpdhash.inu"), ElementsAre(Key(kCaffeineKey + std::string(14, '\0'))));
  EXPECT_THAT(keys("inchikey.inu"),
              ElementsAre(Key("None" + std::string(23, '\0')), Pair(kCaffeineKey, position)));
  // The key is the ID, 2, with the high byte first, then the column type.
  EXPECT_THAT(keys("rivalues.inu"), ElementsAre(Key("\0\0\0\2M"s)));
  // Leading digits and punctuation are left out, so the synonym sorts under its first letter.
  EXPECT_THAT(keys("alphanam.inu"), ElementsAre(Key(padded("CAFFEINE")), Key(padded("OTHER")),
                                                Key(padded("TRIMETHYLXANTHINE"))));
  // Methane has its monoisotopic mass and one isotopologue; caffeine has M+1 at 10 % as well.
  EXPECT_THAT(keys("exactmw.inu"), SizeIs(5));
}

TEST_F(Adding, AStructureIsCopiedIntoTheLibraryAndGivesTheInchikey) {
  const std::string methanol = "OKKJLVBELUTLKV-UHFFFAOYSA-N";
  OwnedSpectrum drawn = make_spectrum({});
  draw(*drawn, 'O');
  ASSERT_EQ(add(*drawn), RADIDA_OK);
  EXPECT_EQ(+drawn->structure_ref.kind, RADIDA_STORE_LIBRARY);
  // The caller's record and the stored one must name the same copy in the library.
  EXPECT_EQ(+read(1)->structure_ref.number, +drawn->structure_ref.number);
  // What follows needs computed InChIKeys; the copying above is tested without them.
  SKIP_WITHOUT_INCHI();
  EXPECT_THAT(strings_of(tags_of(*read(1))), testing::Contains("$:28" + methanol));

  // Neither a structure that cannot be found, nor an ID from a text file, lends a key.
  OwnedSpectrum lost = make_spectrum({});
  lost->structure_ref = {99999, RADIDA_STORE_USER, 0};
  // ID 1 belongs to the methanol spectrum just stored. The source says that this ID came from a
  // text file, so its key must not be borrowed, and the new spectrum is filed under "None".
  lost->id_low = 1;
  lost->locator = {};
  lost->source = RADIDA_SOURCE_TEXT_FILE;
  ASSERT_EQ(add(*lost), RADIDA_OK);
  EXPECT_EQ(+lost->structure_ref.number, 0);
  EXPECT_THAT(keys("inchikey.inu"), ElementsAre(Key(testing::StartsWith("None")), Key(methanol)));
  // The methanol key goes with its spectrum, and the "None" entry of the other one stays.
  ASSERT_EQ(remove(1), RADIDA_OK);
  EXPECT_THAT(keys("inchikey.inu"), SizeIs(1));
}

// Adding moves the drawing into the library and takes it out of the temporary store, whose file
// disappears with its sole entry.
TEST_F(Adding, AStructureTakenFromTheTemporaryStoreIsTakenOnce) {
  OwnedSpectrum first = make_spectrum({.name = "First"});
  draw(*first, 'O', {chem::StoreKind::Temporary});
  const StructureRef temporary = first->structure_ref;
  ASSERT_EQ(add(*first), RADIDA_OK);
  EXPECT_EQ(+first->structure_ref.kind, RADIDA_STORE_LIBRARY);
  EXPECT_GT(+read(1)->structure_ref.number, 0);
  EXPECT_FALSE(platform::file_exists(host.user_folder() / "ustruc32.$$$"));

  // A spectrum that still names the temporary entry finds nothing there now.
  OwnedSpectrum second = make_spectrum({.name = "Second"});
  // A stale reference is no error: the spectrum is stored with structure number 0.
  second->structure_ref = temporary;
  ASSERT_EQ(add(*second), RADIDA_OK);
  EXPECT_EQ(+second->structure_ref.number, 0);
  EXPECT_EQ(+read(2)->structure_ref.number, 0);
}

// The whole record is compared, so a change in the order, width or byte order of a field shows
// here. The CAS number has four different bytes for that reason: 0x01020304 must appear as 4, 3,
// 2, 1. The "$:21" tag is stored ahead of the synonym, although it was given after it.
TEST_F(Adding, TheRecordMatchesBytesMadeByHand) {
  remove_files({"exactmw.inu"});
  OwnedSpectrum spectrum = make_spectrum({
      .name = "Ab",
      .formula = "CO",
      .peaks = {{29, 100}, {30, 400}, {30, 500}, {31, 250}, {441, 5}},
      .cas = 0x01020304,
      .tags = {"Syn", "$:21 2"},
      .comment = "c",
      .precursor = 2.0,
  });
  spectrum->library_number = 9;
  spectrum->compound_id = 0x00120000;
  copy_bounded(spectrum->compound_hash, "None");
  ASSERT_EQ(add(*spectrum), RADIDA_OK);
  EXPECT_EQ(record("user.dbu", spectrum->locator.position),
            "\1\0\4\3\2\1\x09\0\0\0\0\0\0\0\x1C\0\0\0"
            "Ab $$ $:21 2 $$ Syn\0"
            "@~\x1B\xFF\xFF\x12\xFF\x44None\0"
            "CO\0"
            "\4\0\x1D\xFF\xCC\xCC\2"
            "\xC7\xFB\xC7\xFB\x63\x09"
            "c\0"
            "\1\xC8\0\0\0"
            "\2\0\0\0\x48"
            "\4\2"
            "\6\3"s);
  // The text list of IDs is kept up by the same edit.
  EXPECT_THAT(read_file(path("userid.num")),
              testing::MatchesRegex("ID Numbers.*NAME\r\n\r\n1      .{20} Ab\r\n"));
}

// A blank name becomes "[No name]". The new status replaces the old "$:32" tag and keeps five of
// its seven columns. Six of the seven fillers are stored, and "Lost" is not.
TEST_F(Adding, NamesTextTakesNoNameStatusColumnsAndWhatFits) {
  const std::string filler(500, 'x');
  ASSERT_EQ(
      add({.name = " ",
           .tags = {"$:32old", filler, filler, filler, filler, filler, filler, filler, "Lost"},
           .comment = std::string(2000, 'c'),
           .status = "a\tb\tc\td\te\tf\tg"}),
      RADIDA_OK);
  const std::string stored = record("user.dbu", keys("user.inu").begin()->second);
  std::string names = "[No name] $$ $:32a | b | c | d | e | ";
  for (int i = 0; i < 6; ++i) names += " $$ " + filler;
  // The names text starts after 18 bytes of fixed fields. The terminating zero is compared too,
  // which proves that nothing follows the sixth filler.
  EXPECT_EQ(stored.substr(18, names.size() + 1), names + '\0');
  // A name that was cut off must have no key, or a lookup would find a spectrum that does not show
  // it.
  EXPECT_FALSE(keys("name.inu").contains(hash_key("LOST")));
}

// The name key joins the sequence and the charge from the "$:21" tag, giving PEPTIDEK/2. The sort
// record adds the modifications after an underscore and begins with the spectrum's ID, low byte
// first.
TEST_F(Adding, APeptideIsNamedByItsSequenceChargeAndModifications) {
  ASSERT_EQ(add({.name = "x", .tags = {"$:26PEPTIDEK", "$:271/3,T,Phospho", "$:212"}}), RADIDA_OK);
  EXPECT_THAT(keys("name.inu"),
              testing::UnorderedElementsAre(Key(hash_key("X")), Key(hash_key("PEPTIDEK/2"))));
  EXPECT_EQ(record("namesort.dbu", keys("alnumnam.inu").begin()->second),
            "\1\0\0\0PEPTIDEK/2_1/3,T,Phospho"s);
}

TEST_F(Adding, IdsFollowTheHighestUnlessKept) {
  // A library with narrow IDs keeps the low 16 bits, so 0x30007 is stored as 7.
  ASSERT_EQ(add({}, 0x3'0007), RADIDA_OK);
  EXPECT_EQ(+read(7)->id_high, 0);
  EXPECT_EQ(add({}, 7), RADIDA_E_ID_IN_USE);
  ASSERT_EQ(add({}), RADIDA_OK);
  EXPECT_TRUE(has_id(8));
  // With 65535 in use there is no higher ID to give. Lower free ones are not filled, so the next
  // add is refused.
  ASSERT_EQ(add({}, 65535), RADIDA_OK);
  EXPECT_EQ(add({}), RADIDA_E_SPECTRUM_REFUSED);

  widen();
  // 131071 is 0x1FFFF. The next ID is 131073, because 131072 has a low half of zero and is
  // skipped.
  ASSERT_EQ(add({}, 131071), RADIDA_OK);
  OwnedSpectrum next = make_spectrum({});
  ASSERT_EQ(add(*next), RADIDA_OK);
  EXPECT_EQ(spectrum_record_id(*next, LibraryKind::WideUser), 131073U);
  // The fourth byte is the upper part of the ID. 131071 and 131073 fall into different segments, 1
  // and 2, and so need separate lists.
  EXPECT_THAT(keys("peak.inu"), ElementsAre(Key("\x32\0\x63\1\1\0"s), Key("\x32\0\x63\2\1\0"s)));
  // The highest ID here has 20 bits, and once it is taken further adds are refused as before.
  ASSERT_EQ(add({}, 0xF'FFFF), RADIDA_OK);
  EXPECT_EQ(add({}), RADIDA_E_SPECTRUM_REFUSED);
}

// The refusals come at different stages, from checks of the spectrum to side files found unusable
// during the edit. The snapshot must hold after them.
TEST_F(Adding, ARefusedSpectrumChangesNothing) {
  ASSERT_EQ(add({}), RADIDA_OK);
  const auto before = contents();

  // Peaks must rise in m/z, and the next case shows that an m/z must fit in 16 bits.
  EXPECT_EQ(add({.peaks = {{60, 999}, {50, 1}}}), RADIDA_E_SPECTRUM_REFUSED);
  EXPECT_EQ(add({.peaks = {{65536, 999}}}), RADIDA_E_SPECTRUM_REFUSED);
  OwnedSpectrum spectrum = make_spectrum({});
  spectrum->num_peaks = 801;
  EXPECT_EQ(add(*spectrum), RADIDA_E_TOO_MANY_PEAKS);

  // A small record limit provokes the error with an ordinary spectrum; it is put back before the
  // next case.
  host.libraries().settings().sizes.record = 30;
  EXPECT_EQ(add({}), RADIDA_E_SPECTRUM_TOO_LONG);
  host.libraries().settings().sizes = {};
  // One entry is already stored, so a limit of 1 leaves no room. Setting 0 lifts the limit again.
  host.run(RADIDA_SET_ENTRY_LIMIT, "1");
  EXPECT_EQ(add({}), RADIDA_E_ENTRY_LIMIT_REACHED);
  host.run(RADIDA_SET_ENTRY_LIMIT, "0");

  radida_request request = host.request_for({0, 0});
  request.query = spectrum.get();
  EXPECT_EQ(newsearch(&request, RADIDA_ADD_SPECTRUM), RADIDA_E_NOT_ONE_LIBRARY);
  EXPECT_EQ(edit(host, RADIDA_ADD_SPECTRUM, 1, *spectrum), RADIDA_E_NO_USER_LIBRARY);
  // A library with this index cannot be edited. Reopening works the features out from the files
  // again and so undoes the setting.
  host.libraries().set_features(0, Feature::PeakEm1, true);
  EXPECT_EQ(add({}), RADIDA_E_NOT_EDITABLE);
  reopen();

  temp.write("lib/mzbin.dbu", "");
  EXPECT_EQ(add({.precursor = 100.0}), RADIDA_E_SPECTRUM_REFUSED);
  temp.write("lib/loss_am0.dbu", "damaged");
  EXPECT_EQ(add({.status = "Checked"}), RADIDA_E_PEAK_INDEX_UNUSABLE);
  // The status would have started evalinfo.inu, so its absence shows that a late failure leaves no
  // new file behind.
  EXPECT_FALSE(has_file("evalinfo.inu"));
  // Compared here because the test itself removes files from now on.
  EXPECT_EQ(contents(), before);

  remove_files({"mw.inu"});
  EXPECT_EQ(add({}), RADIDA_E_FILES_NOT_OPENED);
  remove_files({"user.dbu"});
  EXPECT_EQ(add({}), RADIDA_E_DATA_FILE_MISSING);
}

// Both abundances would become 0 if they were cut to 16 bits first. Scaled to the highest, 131072
// becomes 999 and 65536 becomes 499, with the half dropped.
TEST_F(Adding, LargeAbundancesAreScaledBeforeTheyAreNarrowed) {
  ASSERT_EQ(add({.peaks = {{50, 65536}, {51, 131072}}}), RADIDA_OK);
  EXPECT_THAT(std::vector({+read(1)->abundance[0], +read(1)->abundance[1]}), ElementsAre(499, 999));
}

TEST_F(Adding, AccuratePeaksAreTakenFromTheLinesWhenThereIsNoTextBuffer) {
  OwnedSpectrum owner = rich_spectrum();
  const auto lines_only = std::make_unique<SpectrumRecord>(*owner);
  // With pointer and size cleared, the lines are the one source of accurate peaks left in this
  // copy.
  lines_only->peak_text = nullptr;
  lines_only->peak_text_size = 0;
  ASSERT_EQ(add(*lines_only), RADIDA_OK);
  const OwnedSpectrum stored = read(1);
  ASSERT_EQ(+stored->peak_lines_count, 3);
  EXPECT_STREQ(stored->peak_lines[2], "195.0877\t500");

  // Only the binary forms begin with a byte below 2; any other control character is text. (Stored
  // plain, a text that begins below a tab would not read back: this one is long enough to pack.)
  std::vector<std::string> lines(20, "110.0713\t200");
  lines.front().insert(0, "\x03");
  OwnedSpectrum marked = make_spectrum({.peaks = {{110, 200}}, .accurate_peaks = lines});
  ASSERT_EQ(add(*marked), RADIDA_OK);
  ASSERT_EQ(+read(2)->peak_lines_count, 20);
  // The literal is split because a hex escape takes in all the hex digits that follow, and the 110
  // would become part of it.
  EXPECT_STREQ(read(2)->peak_lines[0],
               "\x03"
               "110.0713\t200");
}

TEST_F(Adding, LossIndexIsStartedOnlyByASoleEntry) {
  remove_files({"loss_am0.inu", "loss_am0.dbu"});
  ASSERT_EQ(add({.mw = 60}, 5), RADIDA_OK);
  // The key begins with the loss plus one: 60 less the peak at 50 is 10, stored as 0x0B.
  EXPECT_THAT(keys("loss_am0.inu"), ElementsAre(Key("\x0B\0\x10\1\0"s)));
  EXPECT_TRUE(host.libraries().features_of(0).has(Feature::LossAm0));

  // ID 5 is still stored, so an index started now would hold the new spectrum and lack the old
  // one. None is made, and the feature stays off.
  remove_files({"loss_am0.inu", "loss_am0.dbu"});
  ASSERT_EQ(add({.mw = 60}, 1), RADIDA_OK);
  EXPECT_FALSE(has_file("loss_am0.inu"));
  EXPECT_FALSE(host.libraries().features_of(0).has(Feature::LossAm0));
}

// The peak at zero gets no key. The second spectrum then gets one, with its precursor in tenths:
// 300.06 becomes 3001, which is 0x0BB9.
TEST_F(Adding, APeakAtZeroDoesNotBlockLaterEdits) {
  ASSERT_EQ(add({.peaks = {{0, 999}}, .precursor = 300.04}), RADIDA_OK);
  EXPECT_THAT(keys("peak_pm0.inu"), IsEmpty());
  EXPECT_EQ(add({.precursor = 300.06}), RADIDA_OK);
  EXPECT_THAT(keys("peak_pm0.inu"), ElementsAre(Key("\x32\0\x10\1\0\xB9\x0B\xB9\x0B"s)));
}

TEST_F(Adding, ACopyBetweenEvaluationLibrariesTakesItsHistoryAlong) {
  const std::vector folders = {create_user_library(temp / "a.eval"),
                               create_user_library(temp / "b.eval")};
  ASSERT_EQ(host.open(folders), RADIDA_OK);
  // Gives library 1 a spectrum of its own, so the copy receives ID 2 there and not its former 9.
  add_spectrum(host, 1, {.status = "Unrelated"});
  ASSERT_EQ(add({.status = "First"}, 9), RADIDA_OK);
  ASSERT_EQ(add({.status = "Unrelated"}), RADIDA_OK);
  // Keeping the ID lets the next add take up 9 again, and the earlier status "First" stays in its
  // history.
  ASSERT_EQ(remove(9, RADIDA_KEEP_ID), RADIDA_OK);
  ASSERT_EQ(add({.status = "Second"}, 9), RADIDA_OK);

  OwnedSpectrum copy = read(9);
  copy_bounded(buffer_of(copy->status_texts, copy->status_size), "Third");
  ASSERT_EQ(edit(host, RADIDA_ADD_SPECTRUM, 1, *copy), RADIDA_OK);
  // The newest text comes first and says where the copy came from. The history of ID 9 follows,
  // without the text of the unrelated spectrum.
  EXPECT_THAT(strings_of(status_texts_of(*read(2, 1))),
              ElementsAre("Third (Edited copy of \"a.eval\" ID=9)", "Second", "First"));
}

}  // namespace
}  // namespace radida::test
