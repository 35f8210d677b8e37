// Reading stored spectra and their side data, as a host does it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <filesystem>

#include "base/text.h"
#include "storage/library/keys/index_keys.h"
#include "storage/library/keys/key_search.h"
#include "storage/library/reading/spectrum_reader.h"
#include "storage/spectrum/stored_number.h"
#include "storage/spectrum/text_list.h"
#include "support/host.h"
#include "support/library_writer.h"

namespace radida::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using enum FileKind;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> strings(const TextList& list) { return {list.begin(), list.end()}; }

// Walks the raw tag buffer up to its first empty string and does not look at tags_count. A test
// can therefore see a count of 2 beside a buffer that holds no text, as after
// RADIDA_READ_LIGHT_WITH_COUNTS.
std::vector<std::string> tag_strings(const SpectrumRecord& spectrum) {
  return strings(TextList::up_to_empty_string(buffer_of(spectrum.tags, spectrum.tags_capacity)));
}

std::vector<std::string> peak_lines(const SpectrumRecord& spectrum) {
  const std::span<char*> lines = buffer_of(spectrum.peak_lines, spectrum.peak_lines_count);
  return {lines.begin(), lines.end()};
}

// The shared sample. Its retention indexes hold two entries of 0x4000, which the tests expect to
// be left out, and a 'V' entry that ends up in ri_estimated. The evaluation texts have an empty
// one in the middle, which readers must skip. Only the id and the contributor text depend on the
// argument.
StoredSpectrum benzene(std::uint32_t id) {
  return {.id = id,
          .name = "Benzene",
          .synonyms = {"Benzol", "$:17a note", "#Code=1", "Phene"},
          .formula = "C6H6",
          .cas = 71432,
          .mw = 78,
          .peaks = {{51, 221}, {78, 999}, {600, 3}},
          .comment = "stored comment",
          .contributor = "Contributor " + std::to_string(id),
          .retention_indexes = {{'M', 654}, {'N', 0x4000}, {'P', 957}, {'S', 0x4000}, {'V', 680}},
          .peak_text = "51.0229\t221\n78.0464\t999\tM+\n",
          .ri_texts = {"01NA", "02 1234"},
          .evaluation_texts = {"first", "", "second"}};
}

// Has the CAS number of benzene() but no name, synonyms or peaks. That shared number is what the
// replicate and synonym-fallback tests rely on.
StoredSpectrum bare(std::uint32_t id) { return {.id = id, .cas = 71432}; }

/// Library numbers.
enum : std::int8_t { kUser, kMain, kLinked, kWide };

class Reading : public testing::Test {
 protected:
  // Static because it runs in the initializer of host, while the fixture is still being built, so
  // it may use nothing but the root passed to it.
  static std::vector<LibraryFolder> write_libraries(const TempFolder& root) {
    // Twelve spectra with CAS 71432: benzene 70001 and the bare ids 1 to 11. The replicate test
    // counts on these numbers.
    std::vector<StoredSpectrum> replicates = {benzene(70001)};
    for (std::uint32_t id = 1; id < 12; ++id) replicates.push_back(bare(id));
    // Two tags that describe the precursor, mixed with a plain synonym and another "$:" tag, so
    // that a summary has something to pick out and something to leave behind.
    const StoredSpectrum msms{.id = 3,
                              .synonyms = {"$:03[M+H]+", "other name", "$:06HCD", "$:17a note"},
                              .comment = "measured",
                              .precursor_mz = dbl_to_packed_f32(195.0877)};
    // The order must match the enum of library numbers, since a folder's place here is the number
    // under which the tests address it.
    std::vector folders = {
        write_library(root / "user", LibraryKind::User, {benzene(1), bare(2), msms}),
        write_library(root / "main", LibraryKind::Main, {benzene(70000), {.id = 70001}}),
        write_library(root / "linked", LibraryKind::CasLinked, replicates),
        write_library(root / "wide", LibraryKind::WideUser, {benzene(70002), bare(2)})};
    // From here on these two files carry names whose letter case differs from what the writer gave
    // them, so the fixture's tests also cover finding files regardless of case.
    fs::rename(root / "main/zirk.db", root / "main/ZIRK.DB");
    fs::rename(root / "user/mztxt.inu", root / "user/MzTxt.Inu");

    // The linked library is reached through a folder that holds just alias.msd with the real path
    // and a line end. GetLibraryType works on the buffer in place, and the path it leaves there is
    // what the host opens.
    root.write("stand-in/alias.msd", root / "linked" + "\r\n");
    char aliased[260];
    copy_bounded(aliased, root / "stand-in");
    GetLibraryType(aliased, sizeof aliased);
    folders[kLinked].folder = aliased;
    return folders;
  }

  // The id has to exist, as value() is taken without a check. Locators belong to the libraries
  // open at that moment, so take a new one after host.open.
  Locator locate(int library, std::uint32_t id) {
    return find_spectrum(host.libraries(), library, id).value();
  }

  // Returns the fixture's one spectrum, which the next read overwrites, so compare before reading
  // again. A failed read is reported but does not stop the test.
  SpectrumRecord& read(int library, std::uint32_t id, std::uint32_t code = RADIDA_READ_SPECTRUM) {
    spectrum.reset();
    // These two are requests to the reader, not results, and must be set after the reset. 25 is
    // the room offered for replicates; the read replaces it with the number found.
    spectrum->want_contributor = 1;
    spectrum->same_cas_count = 25;
    EXPECT_EQ(host.read(locate(library, id), *spectrum, code), 0);
    return *spectrum;
  }

  // Works on the spectrum as the last read left it, without a reset, so it suits the codes that
  // add to or replace parts of a record already read.
  std::int32_t run_on_spectrum(std::uint32_t code) {
    radida_request request = host.request();
    request.spectrum = spectrum.get();
    return newsearch(&request, code);
  }

  // Must be declared before host, whose initializer writes the libraries into it. Destruction runs
  // the other way, so the host goes before the folder does.
  TempFolder root;
  Host host{write_libraries(root)};
  OwnedSpectrum spectrum{kAllBuffers};
};

TEST_F(Reading, GivesBackWhatEveryKindOfLibraryHolds) {
  for (const auto& [library, id] :
       {std::pair{kUser, 1U}, {kMain, 70000U}, {kLinked, 70001U}, {kWide, 70002U}}) {
    SCOPED_TRACE(id);
    read(library, id);
    const LibraryKind kind = host.libraries().kind_of(library);
    EXPECT_EQ(spectrum_record_id(*spectrum, host.libraries()), id);
    EXPECT_EQ(spectrum->source, static_cast<int>(kind));
    EXPECT_STREQ(spectrum->name, "Benzene");
    EXPECT_EQ(nominal_peaks_of(*spectrum), benzene(id).peaks);
    // The two tags in the middle are matched by place alone; the outer two prove that the stored
    // order is kept.
    EXPECT_THAT(strings(tags_of(*spectrum)),
                ElementsAre("Benzol", testing::_, testing::_, "Phene"));
    // benzene() stores no exact mass, so this one comes from the formula: 6 x 12 + 6 x 1.007825 =
    // 78.04695.
    EXPECT_NEAR(packed_f32_to_dbl(spectrum->exact_mass), 78.04695, 1e-5);
    // Traced by its bytes: 'M' and 'P' are the kept types, 0x28E is 654 and 0x3BD is 957. The 'N'
    // and 'S' entries of 0x4000 are missing, and 'V' is given apart from the block, in
    // ri_estimated.
    EXPECT_EQ(text_of(bytes_of_block(spectrum->ri)), "\x20MP\0\x8E\2\0\0\xBD\3\0\0\0\0\0\0"s);
    EXPECT_EQ(+spectrum->ri_estimated, 680U);
    // The checksum covers the record as stored, so the sample is encoded again for the same kind
    // of library before it is summed.
    const Bytes stored = data_record_of(benzene(id), kind);
    EXPECT_EQ(+spectrum->record_crc,
              crc32_z(0, reinterpret_cast<const Bytef*>(stored.data()), stored.size()));
    EXPECT_EQ(spectrum->structure_ref.library, library);
    EXPECT_EQ(+spectrum->from_main, is_user_library(kind) ? 0U : 1U);
  }
}

TEST_F(Reading, AddsTheSideTextsOfUserLibraries) {
  for (const auto& [library, id] : {std::pair{kUser, 1U}, {kWide, 70002U}}) {
    read(library, id);
    EXPECT_THAT(peak_lines(*spectrum), ElementsAre("51.0229\t221", "78.0464\t999\tM+"));
    // In the literal, \000 is a single zero byte followed by the text 02. So "01NA" comes out as
    // "01", "02 1234" is unchanged, and an empty string closes the list, 12 bytes in all.
    EXPECT_EQ(std::string(spectrum->ridata, spectrum->ridata_size), "01\00002 1234\0\0"s);
    EXPECT_EQ(+spectrum->ridata_count, 2);
    // Last stored comes first, and the empty text between the two is dropped.
    EXPECT_THAT(strings(status_texts_of(*spectrum)), ElementsAre("second", "first"));
    // The read asked for the contributor and for replicates, yet a user library keeps its own
    // comment and gets neither replicates nor a structure link.
    EXPECT_STREQ(spectrum->comment, "stored comment");
    EXPECT_EQ(+spectrum->same_cas_count, 0);
    EXPECT_EQ(spectrum->structure_ref.kind, 0);
  }
}

TEST_F(Reading, KeepsWithinSmallBuffers) {
  // Sizes chosen to be just too small. Tags: "Benzol" and "$:17a note" take 7 + 11 = 18 bytes,
  // leaving none for the closing empty string. Peak text: 27 characters against 20. Retention
  // data: 12 bytes against 9. Evaluation texts: 7 + 6 + 1 = 14 against 13.
  OwnedSpectrum small(
      {.tags = 18, .peak_text = 20, .peak_lines = 9, .ridata = 9, .status_texts = 13});
  ASSERT_EQ(host.read(locate(kUser, 1), *small), 0);
  // The list ends at the first tag that does not fit, though the shorter "Phene" would still have
  // had room.
  EXPECT_THAT(tag_strings(*small), ElementsAre("Benzol"));
  // Peak lines and retention data are all or nothing and report -1, whereas the evaluation texts
  // below keep what fits and count it.
  EXPECT_EQ(+small->peak_lines_count, -1);
  EXPECT_EQ(+small->ridata_count, -1);
  EXPECT_EQ(+small->status_count, 1);
  // With no buffers at all the read still succeeds; the parts that need one are passed over.
  OwnedSpectrum without_buffers;
  EXPECT_EQ(host.read(locate(kUser, 1), *without_buffers), 0);
}

TEST_F(Reading, LeavesTheEvaluationBufferWhereNoTextCanBe) {
  // Fills the buffer with 'x' and the count with 7, so that an untouched buffer and a count set to
  // 0 can be told apart. It locates the spectrum anew because the second call runs after the host
  // has opened another library.
  const auto read_into_filled_buffer = [&](std::int32_t size) {
    OwnedSpectrum small({.status_texts = 13});
    std::fill_n(small->status_texts, 13, 'x');
    small->status_size = size;
    small->status_count = 7;
    EXPECT_EQ(host.read(locate(kUser, 1), *small), 0);
    EXPECT_EQ(std::string(small->status_texts, 13), std::string(13, 'x')) << size;
    EXPECT_EQ(+small->status_count, 0) << size;
  };
  // Two bytes cannot hold even a text of one character, its end and the closing empty string,
  // which take three.
  read_into_filled_buffer(2);
  ASSERT_EQ(host.open({write_library(root / "plain", LibraryKind::User, {bare(1)})}), 0);
  // Here the size would do, but bare(1) has no evaluation texts.
  read_into_filled_buffer(13);
}

TEST_F(Reading, LinksAMainSpectrumToItsContributorStructureAndReplicates) {
  read(kMain, 70000);
  EXPECT_STREQ(spectrum->comment, "Contributor 70000");
  // The top bit is set over the spectrum's own id: 70000 is 0x11170.
  EXPECT_EQ(static_cast<std::uint32_t>(spectrum->structure_ref.number), 0x80011170U);
  // Twelve replicates exist and 25 places were offered, yet ten are returned;
  // RADIDA_FIND_CAS_LINKED below gives all twelve.
  EXPECT_EQ(+spectrum->same_cas_count, 10);
  OwnedSpectrum replicate;
  replicate->want_contributor = 1;
  ASSERT_EQ(host.read(spectrum->same_cas[0], *replicate), 0);
  EXPECT_STREQ(replicate->comment, "Contributor 70001");
  // Id 70001 is in both libraries, but contributor text is stored for the linked one alone, so a
  // lookup by id without the library would return the wrong text.
  EXPECT_STREQ(read(kMain, 70001).comment, "") << "the other library's text is not its own";

  std::array<Locator, 20> found{};
  for (const auto& [cas, count] : {std::pair{"71432", 12}, {"71433", 0}, {"", 0}}) {
    radida_request request = host.request(cas);
    request.locators = found.data();
    request.capacity = found.size();
    ASSERT_EQ(newsearch(&request, RADIDA_FIND_CAS_LINKED), 0);
    EXPECT_EQ(+request.count, count);
  }
  // The later passes find nothing and leave the array alone, so it still holds the first pass. The
  // index 11 is the last of twelve entries; the value 11 is their file kind.
  EXPECT_EQ(found[11].file_kind, 11);
  EXPECT_EQ(found[11].library, kLinked);
}

TEST_F(Reading, FallsBackOnMainSynonymsOnlyForSixteenBitUserLibraries) {
  // Spectrum 2 has no synonyms of its own. It shares its CAS number with main spectrum 70000,
  // whose four synonyms are lent to it.
  EXPECT_EQ(+read(kUser, 2, RADIDA_READ_SPECTRUM_WITH_FALLBACK).tags_count, 4);
  EXPECT_EQ(+read(kWide, 2, RADIDA_READ_SPECTRUM_WITH_FALLBACK).tags_count, 0);
  EXPECT_EQ(+read(kUser, 2).tags_count, 0);
  EXPECT_EQ(run_on_spectrum(RADIDA_READ_SYNONYMS_WITH_FALLBACK), 0);
  EXPECT_EQ(+spectrum->tags_count, 4);
  // Without the fallback the four borrowed synonyms must be cleared from the record, not left from
  // the call before.
  EXPECT_EQ(run_on_spectrum(RADIDA_READ_SYNONYMS), 0);
  EXPECT_THAT(tag_strings(*spectrum), IsEmpty());

  // A light read brings no tags, but leaves the record fit for fetching them afterwards with a
  // call of its own.
  read(kUser, 1, RADIDA_READ_LIGHT);
  EXPECT_EQ(run_on_spectrum(RADIDA_READ_SYNONYMS), 0);
  EXPECT_EQ(tag_strings(*spectrum), benzene(1).synonyms);
}

TEST_F(Reading, LightlyLeavesOutPeaksAndTexts) {
  for (const auto& [library, id] : {std::pair{kUser, 1U}, {kMain, 70000U}}) {
    read(library, id, RADIDA_READ_LIGHT);
    // For the main library this also shows that a light read does not follow the link to the
    // contributor, although read() asked for it.
    EXPECT_STREQ(spectrum->comment, "stored comment");
    // The unary plus turns fields of different widths into int, so that std::array can deduce one
    // element type.
    EXPECT_THAT((std::array{+spectrum->num_peaks, +spectrum->peak_lines_count,
                            +spectrum->same_cas_count, +spectrum->tags_count}),
                testing::Each(0));
    EXPECT_EQ(+spectrum->exact_mass, 0U);
    // The tags are counted, two of the four stored synonyms, while nothing is written to the
    // buffer.
    read(library, id, RADIDA_READ_LIGHT_WITH_COUNTS);
    EXPECT_EQ(+spectrum->tags_count, 2);
    EXPECT_THAT(tag_strings(*spectrum), IsEmpty());
  }
}

TEST_F(Reading, LightlySummarisesThePrecursor) {
  read(kUser, 3, RADIDA_READ_LIGHT_WITH_TAGS);
  // One line made from the "$:03" and "$:06" tags. The plain name and the "$:17" tag are left out,
  // and with this code the stored comment is too.
  EXPECT_THAT(tag_strings(*spectrum), ElementsAre("$:99  [M+H]+  HCD"));
  EXPECT_EQ(+spectrum->tags_count, 1);
  EXPECT_STREQ(spectrum->comment, "");

  read(kUser, 3, RADIDA_READ_LIGHT_WITH_SUMMARY);
  // The same summary line, now followed by the two tags it was made from, and with the comment
  // kept.
  EXPECT_THAT(tag_strings(*spectrum),
              ElementsAre(testing::StartsWith("$:99  [M+H]+"), "$:03[M+H]+", "$:06HCD"));
  EXPECT_EQ(spectrum->annotation_tag_count, 3);
  EXPECT_STREQ(spectrum->comment, "measured");
  EXPECT_EQ(spectrum->charge, 1);
}

TEST_F(Reading, AfterAResetGivesWhatAFreshRecordGets) {
  SpectrumReader reader(host.libraries());
  // Copies the fields into a tuple, so that two records compare by content and not by the
  // addresses of their buffers.
  const auto state = [](const SpectrumRecord& s) {
    return std::tuple(std::string(s.name), std::string(s.formula), std::string(s.comment),
                      s.exact_mass, s.precursor_mz, s.precursor_type, s.charge, s.polarity,
                      s.ri_estimated, s.num_peaks, tag_strings(s), s.tags_count, peak_lines(s));
  };
  // The record and the reader are used again for each locator. The nearly empty main spectrum
  // comes last, because a name, formula or peak left from the two before it would show there.
  for (const Locator locator : {locate(kUser, 1), locate(kUser, 3), locate(kMain, 70001)}) {
    OwnedSpectrum fresh(kAllBuffers);
    reset_for_reading(*spectrum);
    ASSERT_EQ(reader.read(locator, *spectrum, kFullRead), Status::Ok);
    ASSERT_EQ(host.read(locator, *fresh), 0);
    EXPECT_EQ(state(*spectrum), state(*fresh));
  }
}

TEST_F(Reading, GivesEvaluationTextsAlone) {
  std::array<char, 14> texts{};
  // Returns the result code with out_size, which means bytes when measuring and number of texts
  // when reading. Passing 5 as out_size shows whether a call writes it at all.
  const auto run = [&](std::uint32_t code, Locator locator, std::int32_t size,
                       std::uint32_t out_size = 0) {
    radida_request request{
        .locator = locator, .out_size = out_size, .entry_size = size, .names = texts.data()};
    const std::int32_t result = newsearch(&request, code);
    return std::pair(result, static_cast<int>(request.out_size));
  };
  Locator locator = locate(kWide, 70002);
  // 14 is 7 for "second", 6 for "first" and 1 for the closing empty string. An entry_size of 3 is
  // enough to measure, while 2 is refused below.
  EXPECT_EQ(run(RADIDA_MEASURE_EVALUATION, locator, 3), std::pair(0, 14));
  // One byte short: result 3, and the one text that fits is counted.
  EXPECT_EQ(run(RADIDA_READ_EVALUATION, locator, 13), std::pair(3, 1));
  EXPECT_EQ(run(RADIDA_READ_EVALUATION, locator, 14), std::pair(0, 2));
  EXPECT_EQ(std::string(texts.begin(), texts.end()), "second\0first\0\0"s);
  EXPECT_EQ(run(RADIDA_READ_EVALUATION, locator, 2), std::pair(0, 0)) << "too small for a text";
  EXPECT_EQ(std::string(texts.begin(), texts.begin() + 2), "se");
  EXPECT_EQ(run(RADIDA_MEASURE_EVALUATION, locator, 2, 5), std::pair(1, 5));
  // Now points one byte into the record. Reading leaves out_size alone, whereas measuring sets it
  // to 0.
  locator.position += 1;
  EXPECT_EQ(run(RADIDA_READ_EVALUATION, locator, 14, 5), std::pair(2, 5));
  EXPECT_EQ(run(RADIDA_MEASURE_EVALUATION, locator, 14, 5), std::pair(2, 0));
  EXPECT_EQ(std::string(texts.begin(), texts.end()), "second\0first\0\0"s)
      << "an unread record leaves the buffer";
  // Four libraries are open, so 9 is not among them. Even the measuring call then clears the
  // buffer within the given size of 2, and the 'c' of "second" stays.
  locator.library = 9;
  EXPECT_EQ(run(RADIDA_MEASURE_EVALUATION, locator, 2, 5), std::pair(1, 0));
  EXPECT_EQ(std::string(texts.begin(), texts.begin() + 3), "\0\0c"s);
  EXPECT_EQ(run(RADIDA_READ_EVALUATION, locator, 14), std::pair(0, 0));
  EXPECT_EQ(run(RADIDA_MEASURE_EVALUATION, locator, 14), std::pair(1, 0));
}

TEST_F(Reading, FindsSampleReferencesInTheLibraryAndThenInTheUserFolder) {
  // R10 must not be taken for R1, and r2 must match R2 despite its case. The second R1 line is
  // ignored, and the last line has no line end and is not used, which sends R3 on to the user
  // folder.
  root.write("user/References.txt",
             "R10:no\r\nr2\tsecond\r\nR1:first\tmore\r\nR1:again\r\nR3:no end");
  // Consulted for what the library's file did not supply: R2 is already found, R3 has no text
  // here, and R4 comes from here. R5 is in neither file and is dropped.
  host.user_folder().write("references.txt", "R2:not this\nR3\nR4:last\n");
  read(kUser, 2);
  copy_bounded(spectrum->comment, "Sample=5(R1,3,2)(R2,1,1)(R3,x)(R4)(R5)");
  // File order, not the order in the comment: r2 stands before R1. Two numbers after a reference
  // are worded as counts; anything else, such as ",x", is kept as written.
  const std::vector<std::string> all = {"r2 (1 spectrum used, 1 good quality)\tsecond",
                                        "R1 first (3 spectra used, 2 good quality)\tmore", "R3,x",
                                        "R4 last"};
  ASSERT_EQ(run_on_spectrum(RADIDA_MEASURE_SAMPLE_INFO), 0);
  EXPECT_EQ(+spectrum->references_count, 4);
  // An upper bound of 136 bytes: each file line with its end, plus 30 and the length of the item's
  // tail where there is one, so 9 + 30 + 4 + 1 = 44 for r2. The texts really take 105.
  EXPECT_EQ(+spectrum->references_size, (9 + 35) + (13 + 35) + (2 + 33) + (7 + 1) + 1);
  ASSERT_EQ(run_on_spectrum(RADIDA_READ_SAMPLE_INFO), 0);
  EXPECT_EQ(strings(references_of(*spectrum)), all);

  std::vector<char> small(70);
  spectrum->references = small.data();
  spectrum->references_size = 70;
  ASSERT_EQ(run_on_spectrum(RADIDA_READ_SAMPLE_INFO), 0);
  // Real lengths decide: 44 bytes for the first, then 47 more would pass 70, so that text is
  // skipped. The later ones still fit: 44 + 5 + 8 + 1 = 58. Unlike the tags, one text too long
  // does not end the list.
  EXPECT_THAT(strings(references_of(*spectrum)), ElementsAre(all[0], all[2], all[3]));

  EXPECT_EQ(host.run(RADIDA_READ_SAMPLE_INFO), 0) << "without a spectrum there is nothing to do";
  EXPECT_EQ(host.run(RADIDA_MEASURE_SAMPLE_INFO), 0);
}

TEST_F(Reading, TakesPeakTextsFromTheOlderStoreWhenThereAreNoOthers) {
  ByteWriter rows;
  // A row holds the record's position, then where the text starts and its length. The text begins
  // after the three dots and is ten bytes long, but counts nine with its \r\n taken as one.
  rows.u32(locate(kUser, 2).position).u32(3).u32(9);
  // One off the true position of spectrum 3, so the row must not be matched to it.
  rows.u32(locate(kUser, 3).position + 1).u32(0).u32(3);
  root.write("user/mzdata.inu", text_of(rows.view()));
  root.write("user/mzdata.dbu", "...1\t10\r\n2\t20");
  EXPECT_THAT(peak_lines(read(kUser, 2)), ElementsAre("1\t10", "2\t20"));
  EXPECT_THAT(peak_lines(read(kUser, 3)), IsEmpty());
  EXPECT_EQ(peak_lines(read(kUser, 1)).front(), "51.0229\t221");
}

TEST(ReadingDamage, IsAnsweredWithItsCode) {
  const TempFolder folder;
  LibraryWriter writer(folder.path(), LibraryKind::User);
  const std::uint32_t empty = writer.add_record(SpectrumData, {});
  const std::uint32_t junk = writer.add_record(SpectrumData, bytes_of(std::string(99, 'x')));
  const std::uint32_t huge = writer.add({.id = 1, .comment = std::string(6000, 'x')});
  const std::uint32_t last = writer.add({.id = 2});
  const Host host({writer.finish()});
  // Taken after finish() and before the cut, so as a position it lies beyond the shortened file,
  // while the last record lacks its final byte.
  const auto size = static_cast<std::uint32_t>(fs::file_size(writer.path(SpectrumData)));
  fs::resize_file(writer.path(SpectrumData), size - 1);

  // A locator is given as position, file kind and library number. The last five cases keep a valid
  // position and spoil the library or the kind, which must be refused before the position counts.
  const std::pair<Locator, int> cases[] = {
      {{empty, 8, 0}, -7},    {{junk, 8, 0}, -7}, {{huge, 8, 0}, -5}, {{last, 8, 0}, -6},
      {{last + 1, 8, 0}, -8}, {{size, 8, 0}, -4}, {{huge, 8, 1}, -7}, {{huge, 8, -1}, -7},
      {{huge, 67, 0}, -7},    {{huge, 0, 0}, -7}, {{huge, 16, 0}, -7}};
  OwnedSpectrum spectrum(kAllBuffers);
  for (const auto& [locator, code] : cases) {
    EXPECT_EQ(host.read(locator, *spectrum), code) << locator.position << ' ' << +locator.file_kind;
  }
  // The 6000-character comment gave -5 above; after starting with 7000 the same locator reads.
  host.run(RADIDA_START, "7000");
  EXPECT_EQ(host.read({huge, 8, 0}, *spectrum), 0);
}

TEST(ReadingMzbin, FillsTheSpectrumFromEitherRecord) {
  const TempFolder folder;
  LibraryWriter writer(folder.path(), LibraryKind::User);
  const std::uint32_t data = writer.add(benzene(258));
  // Shares id 258 with the data record, which is how the two are paired. Its peaks are stored out
  // of order on purpose.
  const std::uint32_t whole = writer.add_mzbin({.id = 258,
                                                .layout = MzbinLayout::UnsortedPlain,
                                                .name = "short",
                                                .peaks = {{9, 0, 8}, {5, 0, 4}}});
  const std::uint32_t orphan = writer.add_mzbin({.id = 7});
  const std::uint32_t empty = writer.add_record(MzbinData, {});
  const Host host({writer.finish()});
  SpectrumReader reader(host.libraries());
  OwnedSpectrum spectrum(kAllBuffers);

  Locator locator = {whole, 38, 0};
  ASSERT_EQ(reader.read_mzbin(locator, *spectrum), Status::Ok);
  // The locator is rewritten to the top bit plus the id: 258 is 0x102. This is why it is set again
  // before each call.
  EXPECT_EQ(+locator.position, 0x80000102U);
  EXPECT_STREQ(spectrum->name, "short");
  // The name came from the mzbin record, but 680 can only come from the data record with the same
  // id.
  EXPECT_EQ(+spectrum->ri_estimated, 680U);
  EXPECT_EQ(reader.mzbin_record().peak(0).mz, 5U);

  locator = {whole, 37, 0};
  ASSERT_EQ(reader.read_mzbin_with_data_record(locator, *spectrum), Status::Ok);
  // This call swaps the locator for that of the paired data record and reads it, without its peak
  // texts.
  EXPECT_EQ(+locator.position, data);
  EXPECT_EQ(locator.file_kind, 8);
  EXPECT_STREQ(spectrum->name, "Benzene");
  EXPECT_EQ(+spectrum->peak_lines_count, 0);

  locator = {orphan, 37, 0};
  EXPECT_EQ(reader.read_mzbin_with_data_record(locator, *spectrum), Status::Failed);
  locator = {empty, 37, 0};
  EXPECT_EQ(reader.read_mzbin(locator, *spectrum), Status::MalformedRecord);
  // Closes the files before one is removed, so that the next read has to open it again and fails.
  host.run(RADIDA_CLOSE_FILES);
  fs::remove(writer.path(MzbinData));
  locator = {whole, 37, 0};
  EXPECT_EQ(reader.read_mzbin(locator, *spectrum), Status::MalformedRecord);
}

TEST(ReadingNameSuffixes, GivesTheRecordOrItsHeader) {
  const TempFolder folder;
  LibraryWriter writer(folder.path(), LibraryKind::Main);
  writer.add_keyed_record(LongAlphabeticNameIndex, bytes_of("A"), {});
  writer.add_keyed_record(LongAlphanumericNameIndex, bytes_of("A"), {});
  // Four header bytes and six of text without an end mark, ten in all. The header reads as two
  // little-endian numbers, 9 and 0x102.
  const std::uint32_t position =
      writer.add_record(NameSuffixData, bytes_of("\x09\x00\x02\x01suffix"s));
  const Host host({writer.finish()});

  std::array<char, 16> buffer{};
  const auto run = [&](std::uint32_t code, Locator locator, std::int32_t size,
                       std::uint32_t options = RADIDA_NAMES_LONG_KEYS) {
    radida_request request{
        .locator = locator, .entry_size = size, .names = buffer.data(), .option_word = options};
    const std::int32_t result = newsearch(&request, code);
    return std::array{result, static_cast<int>(request.out_size), +request.entry_size};
  };
  const Locator suffix = {position, 64, 0};
  EXPECT_THAT(run(RADIDA_READ_RAW_NAME_SUFFIX, suffix, 16), ElementsAre(0, 10, 16));
  EXPECT_STREQ(&buffer[4], "suffix");
  // Exactly four bytes is a request for the header alone. Nine is more than that but less than the
  // record, and is refused.
  EXPECT_THAT(run(RADIDA_READ_RAW_NAME_SUFFIX, suffix, 4), ElementsAre(0, 4, 4));
  EXPECT_THAT(run(RADIDA_READ_RAW_NAME_SUFFIX, suffix, 9), ElementsAre(2, 0, 9));
  EXPECT_THAT(run(RADIDA_READ_RAW_NAME_SUFFIX, suffix, 16, 0), ElementsAre(1, 0, 16));
  EXPECT_THAT(run(RADIDA_READ_RAW_NAME_SUFFIX, {position, 8, 0}, 16), ElementsAre(0, 0, 16));
  // This code returns the header's numbers instead of its bytes: 9 in out_size and 0x102 in
  // entry_size. On a bad position it sets entry_size to 0, while the raw code leaves it alone.
  EXPECT_THAT(run(RADIDA_READ_NAME_SUFFIX, suffix, 0), ElementsAre(0, 9, 0x102));
  EXPECT_THAT(run(RADIDA_READ_NAME_SUFFIX, {position + 1, 64, 0}, 16), ElementsAre(2, 0, 0));
}

TEST(NameCorrections, ApplyOnlyToTheEditionsThatTheyAreFor) {
  ByteWriter table;
  // The number of entries, then their CAS numbers. An entry follows for each: a count of strings,
  // then the strings, each after its length with the end included, so "New" has 4. A zero byte
  // closes the table.
  table.u32(3).i32(10).i32(20).i32(30);
  table.text("\2\4New\0\4Old\0"s).text("\3\2A\0\1\0\5Drop\0"s).text("\1\2B\0"s).u8(0);
  const TempFolder folder;
  const std::array folders = {
      write_library(folder.path(), LibraryKind::Main,
                    {{.id = 1, .name = "Old", .synonyms = {"New", "New 1#", "Newer"}, .cas = 10},
                     {.id = 2, .name = "Old", .synonyms = {"Drop", "Keep"}, .cas = 20}})};
  // Opens the libraries afresh with the given table and edition, and returns the name followed by
  // the synonyms.
  const auto names = [&](ByteView bytes, std::uint32_t edition, std::uint32_t id) {
    isam::Instance isam;
    LibrarySet libraries(isam, {NameTable(bytes), {edition}});
    OwnedSpectrum spectrum(kAllBuffers);
    EXPECT_EQ(libraries.open(folders), Status::Ok);
    const Locator locator = find_spectrum(libraries, 0, id).value();
    EXPECT_EQ(read_library_spectrum(libraries, locator, *spectrum, kFullRead), Status::Ok);
    std::vector<std::string> all = tag_strings(*spectrum);
    all.insert(all.begin(), spectrum->name);
    return all;
  };
  // Name and synonym trade places: "Old" becomes "New", and "New" and "New 1#" become "Old".
  // "Newer" merely starts alike and stays.
  EXPECT_THAT(names(table.view(), 2, 1), ElementsAre("New", "Old", "Old", "Newer"));
  EXPECT_THAT(names(table.view(), 2, 2), ElementsAre("Old", "Keep"));
  EXPECT_EQ(names(table.view(), 3, 1).front(), "Old");
  // With just the closing byte gone, the table corrects nothing.
  EXPECT_EQ(names(table.view().first(table.size() - 1), 2, 1).front(), "Old");
}

}  // namespace
}  // namespace radida::test
