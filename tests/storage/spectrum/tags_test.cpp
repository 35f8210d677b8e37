// Tagged fields, text lists, the tag area and fields in comments.
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "storage/spectrum/comment_fields.h"
#include "storage/spectrum/tag_area.h"
#include "tagged_spectrum.h"

namespace radida {
namespace {

using namespace std::string_view_literals;
using test::tag_strings;
using test::tagged_spectrum;
using testing::ElementsAre;

// Tests the reading and editing of tagged strings, of lists of zero-terminated texts, and of
// numbers and keys in comments. The tag area tests share one pattern: tagged_spectrum lays out the
// strings between '|', an edit changes the area in place, and tag_strings shows the result with
// '|' behind each string. Where tagged_spectrum gets a second argument, it is the size of the area
// in bytes, which has to hold the terminators and the empty closing string too.
std::vector<std::string_view> strings_of(const TextList& list) {
  return {list.begin(), list.end()};
}

TEST(Tags, CodeIsTwoDigitsBelow34) {
  EXPECT_EQ(parse_tag_code("$:04445.1"), Tag::PrecursorMz);
  EXPECT_EQ(parse_tag_code("$:33"), Tag::SpectrumLink);
  // 34 is one past the last code, "$:4" and "$:4x" lack a second digit, "$4" lacks the colon, and
  // a leading blank is not skipped.
  for (const char* text : {"$:34x", "$:4x", "$:4", "$4", " $:04", ""}) {
    EXPECT_FALSE(is_tagged_field(text)) << text;
  }
}

TEST(Tags, EverySpellingOfAKeywordLeadsBackToItsTag) {
  for (int code = 0; code < kTagCount; ++code) {
    const auto tag = static_cast<Tag>(code);
    EXPECT_EQ(tag_of_keyword(tag_keyword(tag)), tag) << code;
  }
  EXPECT_EQ(tag_of_keyword("Salt/Mix CASNO"), Tag::SaltMixCas);
  EXPECT_EQ(tag_of_keyword("related cas"), Tag::RelatedCas);
  EXPECT_EQ(tag_of_keyword("$Cone_Voltage"), Tag::InSourceVoltage);
  EXPECT_EQ(tag_of_keyword("AUX"), Tag::Notes);
  EXPECT_EQ(normalize_tag_keyword("CAS#"), "$cas");
}

TEST(Tags, LinesOfTextFilesBecomeFields) {
  // Blanks and tabs before the value go, the blank behind it stays, and the value ends at the line
  // break.
  EXPECT_EQ(key_value_to_tag("RI", " \t1234 \r\nnext"), "$:291234 ");
  EXPECT_EQ(key_value_to_tag("Colour", "red"), std::nullopt);
  // 2063 characters are the longest value; a longer one is refused and not cut.
  EXPECT_TRUE(key_value_to_tag("Notes", std::string(2063, 'x')));
  EXPECT_FALSE(key_value_to_tag("Notes", std::string(2064, 'x')));

  EXPECT_EQ(key_value_line_to_tag("##$Precursor_m/z= 445.12"), "$:04445.12");
  // In turn: an unknown keyword, no '$', no '=', and a line too short for the prefix.
  for (const char* line : {"##$Colour=red", "##Charge=2", "##$Charge", "#"}) {
    EXPECT_EQ(key_value_line_to_tag(line), std::nullopt) << line;
  }
}

TEST(Tags, NumbersLoseOnlyTheZerosOfTheirFraction) {
  // With four decimals 440.00001 becomes 440.0000, which loses the point as well. With none, the
  // zeros of 100 belong to the whole number and stay.
  EXPECT_EQ(format_trimmed_number(445.12, 4), "445.12");
  EXPECT_EQ(format_trimmed_number(440.00001, 4), "440");
  EXPECT_EQ(format_trimmed_number(100.0, 0), "100");
}

TEST(TextList, StaysWithinTheCountAndTheBuffer) {
  // The literal needs its sv suffix, because a plain C string would end at the first zero byte.
  // The empty string counts as one of the texts but is not listed, so a count of 3 covers 4 + 1 +
  // 4 = 9 bytes and yields two texts. The last text has no terminator and ends with the buffer.
  constexpr std::string_view kBuffer = "one\0\0two\0open"sv;
  EXPECT_THAT(strings_of({kBuffer, 3}), ElementsAre("one", "two"));
  EXPECT_THAT(strings_of({kBuffer, INT32_MAX}), ElementsAre("one", "two", "open"));
  EXPECT_THAT(strings_of(TextList::up_to_empty_string(kBuffer)), ElementsAre("one"));
  EXPECT_TRUE(TextList(kBuffer, -1).empty());
  EXPECT_EQ(TextList(kBuffer, 3).bytes_used(), 9U);
  EXPECT_EQ(TextList(kBuffer, 4).bytes_used(), kBuffer.size());
}

TEST(TextList, WriterNeedsRoomToCloseTheListAndACutListIsStillRead) {
  OwnedSpectrum spectrum({.references = 8});
  // "abc" takes 4 of the 8 bytes. "def" would fill the other 4 and leave none for the closing
  // zero, while "de" takes 3 and leaves one.
  TextListWriter writer(std::span(spectrum->references, 8));
  EXPECT_TRUE(writer.append("abc"));
  EXPECT_FALSE(writer.append("def"));
  EXPECT_TRUE(writer.append("de"));
  // The complement, here ~2 = -3, stands for a list that was cut short; the reader must get the
  // count of 2 back from it.
  spectrum->references_count = ~writer.count();
  EXPECT_THAT(strings_of(references_of(*spectrum)), ElementsAre("abc", "de"));
}

TEST(TagArea, AppendsAndContinuesStrings) {
  OwnedSpectrum spectrum = tagged_spectrum("");
  EXPECT_FALSE(continue_last_tag(*spectrum, "orphan", ContinuationMark::Keep));
  EXPECT_FALSE(append_tag(*spectrum, "  "));
  EXPECT_EQ(append_tag(*spectrum, "  Aspirin  "), "Aspirin");
  EXPECT_EQ(append_tag(*spectrum, "Na="), "Na=");
  // Remove drops the '=' that ends the stored string, not the one that ends the added text. The
  // next call keeps the mark and puts one blank before its text.
  EXPECT_EQ(continue_last_tag(*spectrum, "me=", ContinuationMark::Remove), "Name=");
  EXPECT_EQ(continue_last_tag(*spectrum, "x", ContinuationMark::Keep, 1), "Name= x");
  EXPECT_EQ(tag_strings(*spectrum), "Aspirin|Name= x|");
}

TEST(TagArea, AnEditNeedsRoomForTheClosingString) {
  // The area holds 6 bytes of "$:041". Ten more characters with their terminator make 17, and the
  // closing string needs an 18th, so 17 bytes are one too few. The replacement by 15 characters
  // just fits: 15 + 1 + 1 = 17.
  OwnedSpectrum tight = tagged_spectrum("$:041|", 17);
  EXPECT_FALSE(append_tag(*tight, "0123456789"));
  EXPECT_EQ(replace_tag(*tight, "$:04123456789012"), TagWrite::NoRoom);
  EXPECT_EQ(tag_strings(*tight), "$:041|");
  EXPECT_EQ(replace_tag(*tight, "$:0412345678901"), TagWrite::Done);
  EXPECT_EQ(tag_strings(*tight), "$:0412345678901|");

  OwnedSpectrum exact = tagged_spectrum("$:041|", 18);
  EXPECT_TRUE(append_tag(*exact, "0123456789"));
  EXPECT_EQ(tag_strings(*exact), "$:041|0123456789|");
}

TEST(TagArea, ReplacesTheLastFieldAndLeavesNoStaleBytes) {
  OwnedSpectrum spectrum = tagged_spectrum("$:04445.1|$:04446.25|name|");
  // The value of the last field with this code becomes "7"; the earlier 445.1 is untouched. A code
  // without a field gives NoPlace, since replacing does not append.
  EXPECT_EQ(replace_tag(*spectrum, "$:047"), TagWrite::Done);
  EXPECT_EQ(replace_tag(*spectrum, "$:05x"), TagWrite::NoPlace);
  EXPECT_EQ(tag_strings(*spectrum), "$:04445.1|$:047|name|");
  EXPECT_EQ(find_tag(*spectrum, Tag::PrecursorMz), "445.1");
  EXPECT_EQ(find_last_tag(*spectrum, Tag::PrecursorMz), "7");
  EXPECT_EQ(remove_tags(*spectrum, Tag::PrecursorMz), 2);
  EXPECT_EQ(tag_strings(*spectrum), "name|");
}

TEST(TagArea, SurvivesWhatHostsGetWrong) {
  OwnedSpectrum detached;
  detached->tags_count = 3;
  EXPECT_FALSE(append_tag(*detached, "x"));
  EXPECT_FALSE(write_inchikey_tag(*detached, "KEY"));

  OwnedSpectrum only_counted({.tags = 16});
  only_counted->tags_count = 5;
  EXPECT_TRUE(append_tag(*only_counted, "x"));
  EXPECT_EQ(tag_strings(*only_counted), "x|");

  // "a" takes 2 bytes and the field's 8 characters fill the rest, so its terminator is cut off.
  // Appending must fail, but a shorter replacement makes room to end the area properly.
  OwnedSpectrum unterminated = tagged_spectrum("a|$:041234|", 10);
  EXPECT_FALSE(append_tag(*unterminated, "x"));
  EXPECT_EQ(replace_tag(*unterminated, "$:041"), TagWrite::Done);
  EXPECT_EQ(tag_strings(*unterminated), "a|$:041|");
}

TEST(TagArea, SynonymsGiveWayOnlyWhenThatHelps) {
  // The area is full: 4 + 4 + 6 + 6 bytes and the closing one are 21. Dropping all three synonyms
  // would free 14 bytes, too few for 14 characters and a terminator, so nothing is dropped. For 9
  // characters, "three" and "two" free the 10 bytes needed, and "one" may stay.
  OwnedSpectrum spectrum = tagged_spectrum("one|two|$:041|three|", 21);
  EXPECT_EQ(make_tag_room(*spectrum, 14), TagWrite::NoRoom);
  EXPECT_EQ(tag_strings(*spectrum), "one|two|$:041|three|");
  EXPECT_EQ(make_tag_room(*spectrum, 9), TagWrite::Done);
  EXPECT_EQ(tag_strings(*spectrum), "one|$:041|");
}

TEST(TagArea, WritesTheSpectrumType) {
  OwnedSpectrum spectrum = tagged_spectrum("");
  EXPECT_FALSE(add_spectrum_type_tag(*spectrum, kOtherSpectrumType));
  EXPECT_TRUE(add_spectrum_type_tag(*spectrum, 1));
  EXPECT_EQ(tag_strings(*spectrum), "$:00in-source|");
  EXPECT_TRUE(add_spectrum_type_tag(*spectrum, kOtherSpectrumType | kAccurateSpectrumType));
  EXPECT_EQ(tag_strings(*spectrum), "$:00accurate m/z|");
}

TEST(TagArea, PlacesTheInchiKey) {
  // Without a field of its own the key goes to the front, or before "$:05" in the third row.
  // Otherwise one existing field is overwritten: the first in the fourth row, but the second in
  // the last row, where "X" is shorter than the key.
  for (const auto& [before, after] : std::vector<std::pair<const char*, const char*>>{
           {"", "$:28KEY|"},
           {"a|b|", "$:28KEY|a|b|"},
           {"$:041|a|$:052|b|", "$:041|a|$:28KEY|$:052|b|"},
           {"$:28OLD|$:28LONGER|", "$:28KEY|$:28LONGER|"},
           {"$:28X|$:28LONGER|a|", "$:28X|$:28KEY|a|"},
       }) {
    OwnedSpectrum spectrum = tagged_spectrum(before);
    EXPECT_TRUE(write_inchikey_tag(*spectrum, "KEY"));
    EXPECT_EQ(tag_strings(*spectrum), after);
  }
}

TEST(CommentFields, ANumberMustBeAWholeWord) {
  // Here a slash may end the number, while parse_number_token_to wants a blank, a tab or the end
  // of the text behind it.
  EXPECT_EQ(parse_number_token("12.50/3")->text, "12.50");
  EXPECT_EQ(parse_number_token_to(".5\tx")->value, 0.5);
  for (const char* text : {"12/3", "1.2.3", "1e3", "-1", " 1", ".", "", "12x"}) {
    EXPECT_FALSE(parse_number_token_to(text)) << text;
  }
  EXPECT_FALSE(parse_number_token_to("1234", 3));
  EXPECT_EQ(parse_mz_token("4.5e2 x")->value, 450.0);
  EXPECT_FALSE(parse_mz_token("1.0"));
  EXPECT_EQ(parse_int_token("-2\t")->value, -2);
  for (const char* text : {"0", "+2", "2+", "-", " 2"}) EXPECT_FALSE(parse_int_token(text)) << text;
}

TEST(CommentFields, FindsTheValueOfAKey) {
  // The blank that begins the key asks for a word boundary, which the start of the text also
  // provides; hence "xNreps=" does not match. Case is ignored, and quotes and the blanks inside
  // them are taken off the value.
  EXPECT_EQ(find_key_value("nreps=3/4 x", " Nreps="), "3/4");
  EXPECT_EQ(find_key_value("xNreps=1 NREPS= \" a b \" c", " Nreps="), "a b");
  for (const char* text : {"xNreps=1", "a Nreps=\"open", "a Nreps= ", "a Nreps=\" \""}) {
    EXPECT_EQ(find_key_value(text, " Nreps="), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace radida
