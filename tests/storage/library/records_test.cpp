// The stored formats, from bytes written out by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "storage/library/reading/decode_data_record.h"
#include "storage/library/reading/decode_mzbin_record.h"
#include "storage/library/reading/peak_texts.h"
#include "storage/library/reading/sample_items.h"
#include "storage/library/records/packed_peaks.h"
#include "storage/spectrum/stored_number.h"
#include "support/stored_records.h"

namespace radida::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// Defaults to the main library's rules; pass a user kind where the settling of the precursor
// matters.
bool decode(ByteView bytes, SpectrumRecord& spectrum, LibraryKind kind = LibraryKind::Main) {
  return decode_library_record(bytes, kind, nullptr, {}, spectrum).has_value();
}

TEST(PackedPeaks, DecodesStepsRunsEscapesAndLongAbundances) {
  // A count, then mass steps, then abundances. Steps 32 02 CC 05 give 50, 52 and 52 + 204 + 5 =
  // 261. A run byte stands for 257 minus itself steps of one, so FE is three. A leading FF adds
  // 255 and the next byte, 255 + 45 = 300. Long abundances are five times the second byte plus 255
  // minus the first: FB C7 is 5 x 199 + 4 = 999.
  const std::pair<std::string, std::vector<NominalPeak>> cases[] = {
      {"\x03\x00\x32\x02\xCC\x05\x0A\xFB\xC7\x05"s, {{50, 10}, {52, 999}, {261, 5}}},
      {"\x01\x00\xFF\x2D\xF9"s, {{300, 249}}},
      {"\x04\x00\x64\xFE\x01\x02\x03\xFF\x32"s, {{100, 1}, {101, 2}, {102, 3}, {103, 250}}},
      {"\x02\x00\x64\xCD\x01\x02"s, {{100, 1}, {101, 2}}},  // a run of 52 that the count cuts
      {"\x02\x00\x01\xCC\xCC\xFF\x01\x02"s, {{1, 1}, {664, 2}}},
      {"\x00\x00\xFF\x00"s, {}},
  };
  for (const auto& [list, peaks] : cases) {
    // The tail shows where each reader stops. Skipping has to end on the same byte as decoding, or
    // the fields behind the peaks would be misread.
    const std::string stored = list + "rest";
    OwnedSpectrum spectrum;
    ByteReader decoding(bytes_of(stored));
    ByteReader skipping = decoding;
    decode_packed_peaks(decoding, *spectrum);
    skip_packed_peaks(skipping);
    EXPECT_EQ(nominal_peaks_of(*spectrum), peaks);
    EXPECT_EQ(text_of(decoding.rest()), "rest");
    EXPECT_EQ(text_of(skipping.rest()), "rest");
  }
}

TEST(PackedPeaks, RefusesACountBeyondTheArrays) {
  // The first count is 0x0321, that is 801. A refused list gives -101 as its number of peaks, and
  // the reader stays in front of it.
  for (const std::string& list : {"\x21\x03 and more"s, "\xFF\xFF and more"s}) {
    OwnedSpectrum spectrum;
    ByteReader reader(bytes_of(list));
    decode_packed_peaks(reader, *spectrum);
    EXPECT_EQ(+spectrum->num_peaks, -101);
    EXPECT_EQ(reader.offset(), 0U);
  }
}

TEST(DataRecord, DecodesTheFixedPartAndTheTrailingFields) {
  // Eighteen fixed bytes, two texts, one peak, the comment, then fields led by a type byte. The id
  // is split: 0x1234 at the start and 2 after the library number. The literal is broken before
  // "comment" because \x09c would be read as one escape. After type 8 nothing is read, so the
  // final 05 01 does not change the instrument class.
  const std::string stored =
      "\x34\x12\xFB\xFF\xFF\xFF\x07\x00\x00\x00\x02\x00\x5A\xC1\x4E\x00\xFF\xFF"
      "name\0C6H6\0\x01\x00\x4E\x09"
      "comment\0\x01\x39\x30\x00\x00\x03\x00\x00\x80\x74\x05\x24\x06\x09\x07\x03\x20"
      "\x03\xFF\xFF\xFF\x3F\x05\x00\x08\x05\x01"s;  // ignored, and an unknown type ends the fields
  OwnedSpectrum spectrum;
  // Set beforehand to show that the stored 9 replaces the low bits and keeps 0x10: the result is
  // 0x19, where adding the bits would give 0x1B.
  spectrum->peptide_flags = 0x12;
  ASSERT_TRUE(decode(bytes_of(stored), *spectrum));
  EXPECT_EQ(spectrum_record_id(*spectrum, LibraryKind::Main), 0x21234U);
  EXPECT_EQ(+spectrum->cas, -5);
  EXPECT_EQ(+spectrum->library_number, 7U);
  EXPECT_EQ(spectrum->stored_flags, 0x5A);
  EXPECT_EQ(spectrum->source, 0x81);
  EXPECT_EQ(+spectrum->mw, 78U);
  EXPECT_EQ(+spectrum->subset_mask, 0x1FFU);
  EXPECT_STREQ(spectrum->formula, "C6H6");
  EXPECT_STREQ(spectrum->comment, "comment");
  EXPECT_EQ(+spectrum->precursor_mz, 12345U);
  EXPECT_EQ(+spectrum->exact_mass, 0x74800000U);
  EXPECT_EQ(spectrum->instrument_class, 4);
  EXPECT_EQ(spectrum->peptide_flags, 0x19);
  EXPECT_EQ(+spectrum->precursor_type, 0x2003);
}

TEST(DataRecord, ReadsTheLinksToStructureAndCompound) {
  struct Case {
    std::string text;
    int structure;
    std::uint32_t compound_id;
    std::string hash;
  };
  const std::string hash(27, 'H');
  // The text holds a structure number between "@" and "~", then tagged items. A zero byte cannot
  // stand in a C string, so the low four bits of a 0x10 item mark bytes stored as FF: 1D FF 01 FF
  // FF gives 0x100, or 256. A hash item is 0x40 plus its length, so 5B announces 27 characters.
  const Case cases[] = {
      {"@12~\x1D\xFF\x01\xFF\xFF", 12, 256, "old"},
      {"@~\x5B" + hash, 0, 9, hash},
      {"@-3~\x10\x01\x02\x03\x04\x5B" + hash, 0, 0x04030201, hash},
      {"@~\x5A" + hash, 0, 9, "old"},                       // too short for a hash
      {"@7~\x11\x01\x02\x03\x04\x5B" + hash, 7, 9, "old"},  // a zero byte that is not 0xFF
      {"@~\x5C" + hash, 0, 9, ""},                          // cut short
      {"@~\x7F" + std::string(63, 'H'), 0, 9, std::string(41, 'H')},
  };
  for (const Case& c : cases) {
    ByteWriter stored;
    // The link text stands where the formula would be, and the real formula follows it. The last
    // three zeros are an empty peak list and an empty comment.
    stored.zeros(18).c_string("name").c_string(c.text).c_string("CH4").zeros(3);
    OwnedSpectrum spectrum;
    // Values from before, to tell an item that is passed over, which keeps them, from a hash that
    // is cut short, which clears the old one.
    spectrum->compound_id = 9;
    copy_bounded(spectrum->compound_hash, "old");
    ASSERT_TRUE(decode(stored.view(), *spectrum)) << c.text;
    EXPECT_EQ(+spectrum->structure_ref.number, c.structure) << c.text;
    // The kind depends on whether a structure number was given; a negative one counts as none.
    EXPECT_EQ(spectrum->structure_ref.kind, c.structure == 0 ? 6 : 28) << c.text;
    EXPECT_EQ(+spectrum->compound_id, c.compound_id) << c.text;
    EXPECT_EQ(spectrum->compound_hash, c.hash) << c.text;
    EXPECT_STREQ(spectrum->formula, "CH4");
  }
}

TEST(DataRecord, SettlesThePrecursorOnlyInUserLibraries) {
  const std::uint32_t packed = dbl_to_packed_f32(445.1234);
  const StoredSpectrum stored{.synonyms = {"$:03[M-2H]2-"}, .precursor_mz = packed};
  OwnedSpectrum user;
  ASSERT_TRUE(decode(data_record_of(stored, LibraryKind::User), *user, LibraryKind::User));
  // The user library keeps the packed value, and charge and polarity come from the "$:03" tag.
  EXPECT_EQ(+user->precursor_mz, packed);
  EXPECT_EQ(user->charge, -2);
  EXPECT_EQ(user->polarity, 'N');

  OwnedSpectrum main;
  ASSERT_TRUE(decode(data_record_of(stored, LibraryKind::Main), *main));
  // Here the same mass comes out in hundredths, 445.1234 as 44512, while the value 0x3C000000
  // below passes unchanged.
  EXPECT_EQ(+main->precursor_mz, 44512U);
  ASSERT_TRUE(decode(data_record_of({.precursor_mz = 0x3C000000}, LibraryKind::Main), *main));
  EXPECT_EQ(+main->precursor_mz, 0x3C000000U);
}

TEST(DataRecord, IsMalformedWhenItEndsBeforeItsPeaksDo) {
  const StoredSpectrum stored{.formula = "CH4",
                              .peaks = {{16, 999}, {600, 1}},
                              .comment = "abc",
                              .precursor_mz = 5000,
                              .structure_number = 3};
  const Bytes whole = data_record_of(stored, LibraryKind::Main);
  // The nine bytes behind the peaks are "abc" with its end, 4, and the precursor field, a type
  // byte and four more. A cut among them still decodes, but the loop stops short of the whole
  // record, so the precursor never appears.
  const std::size_t peaks_end = whole.size() - 9;
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    OwnedSpectrum spectrum;
    EXPECT_EQ(decode(cut, *spectrum), length >= peaks_end) << length;
    EXPECT_EQ(+spectrum->precursor_mz, 0U) << length;
  }
}

TEST(DataRecord, CutsTextsToTheirFields) {
  const StoredSpectrum stored{.name = std::string(600, 'n'),
                              .formula = std::string(40, 'C'),
                              .peaks = {{1, 1}},
                              .comment = std::string(3000, 'c'),
                              .precursor_mz = 5000};
  OwnedSpectrum spectrum;
  ASSERT_TRUE(decode(data_record_of(stored, LibraryKind::Main), *spectrum));
  // Each text keeps one place of its field for the end mark: 511, 23 and 2047 characters. The peak
  // and the precursor behind them must still be found, so reading goes past the full stored text
  // and not just the part kept.
  EXPECT_EQ(spectrum->name, std::string(511, 'n'));
  EXPECT_EQ(spectrum->formula, std::string(23, 'C'));
  EXPECT_EQ(spectrum->comment, std::string(2047, 'c'));
  EXPECT_EQ(+spectrum->num_peaks, 1);
  EXPECT_EQ(+spectrum->precursor_mz, 5000U);
}

TEST(MzbinRecord, SortsThePeaksOfUnsortedLayouts) {
  using enum MzbinLayout;
  for (const auto& [unsorted, sorted] : {std::pair{UnsortedPlain, Plain},
                                         {UnsortedAnnotated, Annotated},
                                         {UnsortedExtended, Extended}}) {
    // The last two differ only in their flag bits, and so keep their order.
    Bytes bytes = mzbin_record_of(
        {.layout = unsorted, .peaks = {{200, 1, 40}, {100, 2, 20}, {100, 3, 200}, {100, 4, 203}}});
    // Sorts in place and changes the stored layout to its sorted counterpart, so it has to run
    // before the record is parsed.
    sort_mzbin_peaks(bytes);
    const MzbinRecord record = parse_mzbin_record(bytes).value();
    EXPECT_EQ(record.layout, sorted);
    std::vector<int> intensities;
    for (std::size_t i = 0; i < record.peak_count(); ++i) {
      intensities.push_back(record.peak(i).intensity);
    }
    // By mass, then by falling intensity with the two lowest bits left out: 200 and 203 are equal
    // in that sense and stay as stored, ahead of 20, and mass 200 comes last.
    EXPECT_THAT(intensities, ElementsAre(200, 203, 20, 40));
    EXPECT_EQ(record.peak(3).mz, 200U);
    EXPECT_EQ(record.peak(0).annotation, sorted == Plain ? 0 : 3);
  }
}

// Fills the optional parts so that every branch of the parser has bytes to read. The id needs more
// than 16 bits, the name has a second line, and the stated charge of -3 disagrees with the "/2" in
// the name.
StoredMzbin annotated_peptide() {
  return {.id = 0x12345,
          .name = "PEPTIDE/2\n0",
          .peptide_length = 7,
          .formula = "C34H53N7O15",
          .items = ByteWriter().u8(1).u8(5).u8(4).u32(1234).take(),
          .mass = dbl_to_packed_f32(799.36),
          .peaks = {{1, 0, 4}},
          .with_unused_fields = true,
          .charge = -3,
          .instrument_class = 4,
          .peptide_flags = 1,
          .full_name = "PEPTIDE/2_0 in full",
          .compress_full_name = true,
          .precursor_type = "[M+H]+=>[M+H-H2O]+"};
}

TEST(MzbinRecord, DecodesEveryOptionalField) {
  const Bytes bytes = mzbin_record_of(annotated_peptide());
  const MzbinRecord record = parse_mzbin_record(bytes).value();
  // The stated charge wins over the "/2" of the name, which is used when none is stored, as the
  // next test shows.
  EXPECT_EQ(record.charge(), -3);
  EXPECT_EQ(record.items.conversion, 5);

  OwnedSpectrum spectrum;
  // The full name takes the place of the short one, and all of the id 0x12345 is kept, split into
  // 0x2345 and 1.
  decode_mzbin_record(record, LibraryKind::WideUser, {}, *spectrum);
  EXPECT_STREQ(spectrum->name, "PEPTIDE/2_0 in full");
  EXPECT_STREQ(spectrum->formula, "C34H53N7O15");
  EXPECT_EQ(+spectrum->id_high, 1);
  EXPECT_EQ(+spectrum->mw, 799U);
  EXPECT_EQ(+spectrum->exact_mass, record.mass);
  EXPECT_EQ(+spectrum->compound_id, 1234U);
  EXPECT_EQ(spectrum->polarity, 'N');
  EXPECT_EQ(spectrum->instrument_class, 4);
  EXPECT_EQ(spectrum->peptide_flags, 1);
  EXPECT_EQ(spectrum->precursor_type >> 12, 3);

  // With the flag the short name is used up to its line break. A 16-bit user library drops the
  // high part of the id, which must be set to 0 here because the record still holds 1 from the
  // decoding above.
  decode_mzbin_record(record, LibraryKind::User, ReadFlag::ShortMzbinName, *spectrum);
  EXPECT_STREQ(spectrum->name, "PEPTIDE/2");
  EXPECT_EQ(+spectrum->id_low, 0x2345U);
  EXPECT_EQ(+spectrum->id_high, 0);
}

TEST(MzbinRecord, DoesWithoutOptionalFields) {
  // Item 3 carries the precursor type. Item 4 needs four bytes for the compound id but has two, so
  // it is passed over without spoiling the record.
  const Bytes bytes = mzbin_record_of({.name = "PEPTIDE/2",
                                       .peptide_length = 7,
                                       .items = ByteWriter().u8(3).u16(0x2002).u8(4).u16(1).take(),
                                       .mass = 180});
  const MzbinRecord record = parse_mzbin_record(bytes).value();
  EXPECT_EQ(record.charge(), 2);
  OwnedSpectrum spectrum;
  decode_mzbin_record(record, LibraryKind::User, {}, *spectrum);
  EXPECT_EQ(+spectrum->precursor_type, 0x2002);
  EXPECT_EQ(+spectrum->compound_id, 0U) << "that item is cut short";
  // A mass stored as a plain integer gives the nominal weight and no exact mass, unlike the packed
  // one in the test before.
  EXPECT_EQ(+spectrum->mw, 180U);
  EXPECT_EQ(+spectrum->exact_mass, 0U);
  EXPECT_EQ(spectrum->instrument_class, 32);
}

TEST(MzbinRecord, IsMalformedWhenCutAnywhere) {
  const Bytes whole = mzbin_record_of(annotated_peptide());
  for (Bytes cut = whole; !cut.empty();) {
    // Shortened before it is parsed, so the whole record is never tried and the empty one is.
    cut = Bytes(cut.begin(), cut.end() - 1);
    EXPECT_FALSE(parse_mzbin_record(cut)) << cut.size();
  }
  EXPECT_EQ(read_text_field({bytes_of("\x05\x00not zlib"s), true}), "");
}

TEST(SideText, IsPlainOrCompressedAndMustFit) {
  const std::string text(300, 'x');
  std::string buffer(300, '\0');
  EXPECT_EQ(decode_side_text(compressed_side_text(text), buffer).length, 300U);
  EXPECT_EQ(buffer, text);
  const Bytes longer = compressed_side_text(text + 'x');
  // One character more than the buffer holds. The stored record is first read into that same
  // buffer, so on failure its bytes are wiped, while the old text behind them remains.
  EXPECT_TRUE(decode_side_text(longer, buffer).too_long);
  EXPECT_EQ(buffer, std::string(longer.size(), '\0') + text.substr(longer.size()))
      << "wiped over the record's length";
  // A plain text one character too long is refused in the same way.
  EXPECT_TRUE(decode_side_text(bytes_of(text + 'x'), buffer).too_long);
  EXPECT_EQ(decode_side_text(bytes_of("\tab"), buffer).length, 3U);
  // Records that are neither plain text nor can be unpacked count as absent, and their bytes stay
  // where they were read.
  for (const std::string& record : {"\x01text"s, "\x80text"s, "\x02\x09\x00\x00junk"s, "\x02"s}) {
    std::ranges::fill(buffer, 'y');
    EXPECT_TRUE(decode_side_text(bytes_of(record), buffer).absent());
    EXPECT_EQ(buffer.substr(0, record.size() + 1), record + 'y') << "the record was read there";
  }

  // With room for the text behind the record, the text's place there is wiped after the move.
  const Bytes short_record = compressed_side_text("abc");
  std::ranges::fill(buffer, 'y');
  EXPECT_EQ(decode_side_text(short_record, buffer).length, 3U);
  // The text, then zeros over as many bytes as the record has, then the first untouched byte.
  EXPECT_EQ(buffer.substr(0, 3 + short_record.size() + 1),
            "abc" + std::string(short_record.size(), '\0') + 'y');
}

TEST(PeakLines, AreCutInAllThreeStoredForms) {
  // Lines end in a line feed, a zero byte or a semicolon, and the last form has a space where the
  // others have a tab. In the third literal \000 is one zero byte before "101". A lone line
  // without a line end gives none, though the last of several may lack it.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"100\t50\n101\t20\tb2\n\0"s, {"100\t50", "101\t20\tb2"}},
      {"100\t50\n101\t20\0"s, {"100\t50", "101\t20"}},
      {"100\t50\000101\t20\0\0"s, {"100\t50", "101\t20"}},
      {"100 50;101 20;\0"s, {"100\t50", "101\t20"}},
      {"100\t50\0"s, {}},
      {"\0\0"s, {}},
  };
  // A copy of each case, since the text is split in place. The lines point into that copy and have
  // to be compared within the same pass.
  for (auto [text, expected] : cases) {
    std::vector<char*> lines(8);
    lines.resize(static_cast<std::size_t>(split_peak_lines(text, lines)));
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expected);
  }
  std::string text = "1\t1\n2\t2\n3\t3\n\0"s;
  std::vector<char*> two_lines(2);
  // Too few places give the complement of the number of lines: ~3 is -4, so a caller can tell the
  // failure by its sign and still learn how many are needed.
  EXPECT_EQ(split_peak_lines(text, two_lines), ~3);
}

TEST(SampleItems, ComeInThreeForms) {
  // A reference ends at its first comma, and the rest keeps that comma.
  const std::vector<SampleItem> both = {{"R1", ",3,2"}, {"R2", ""}};
  // The number after "=" limits the items, so R3 is left out. The slash form ends at a space, the
  // quoted one needs no number, and the case of the word does not matter. In the last comment the
  // limit is 9, but the unclosed R3 is dropped.
  for (const char* comment : {"Sample=2(R1,3,2)(R2)(R3)", "a=b sample=2/R1,3,2/R2/R3 c=d",
                              "SAMPLE=\"R1,3,2/R2\" x", "Sample=9(R1,3,2)(R2)(R3"}) {
    EXPECT_EQ(sample_items(comment), both) << comment;
  }
  // The word must stand alone, so "NoSample" does not count. A quote must be closed and followed
  // by a space or the end, and nothing may come between "=" and the items.
  for (const char* comment : {"", "NoSample=R1", "Sample=\"R1", "Sample=\"R1\"x", "Sample= R1"}) {
    EXPECT_THAT(sample_items(comment), IsEmpty()) << comment;
  }
}

}  // namespace
}  // namespace radida::test
