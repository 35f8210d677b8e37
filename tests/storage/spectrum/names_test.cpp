// Compound names: expansion, Greek letters, hashes and transliteration.
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/crc32.h"
#include "storage/spectrum/names/compound_name.h"
#include "storage/spectrum/names/name_hash.h"
#include "storage/spectrum/names/name_list.h"
#include "storage/spectrum/names/transliteration.h"
#include "tagged_spectrum.h"

namespace radida {
namespace {

using namespace std::string_literals;
using enum NameOption;
using test::tag_strings;
using test::tagged_spectrum;
using Cases = std::vector<std::pair<std::string, std::string>>;

// Both bytes also serve below as one-character codes, so a row can be built by joining them to
// plain text without a hex escape running into the letter after it.
const std::string kAlpha = "\xE0";
const std::string kMethyl = "\xD2";

// The sweep covers the upper half of the byte range, and the loop over kGreekLetters adds a code
// outside it, such as 0x7F for .DELTA. below.
TEST(NameFragments, AreThoseThatStoredNamesWereWrittenWith) {
  std::string all;
  // The counter is an int because a signed char could not hold 0x80 to 0xFF, and an unsigned one
  // would wrap before the loop ended.
  for (int code = 0x80; code <= 0xFF; ++code) {
    const std::string_view fragment = name_fragment(static_cast<char>(code));
    EXPECT_EQ(fragment.starts_with('.'), is_greek_code(static_cast<char>(code))) << code;
    all.append(fragment).append(" ");
  }
  // One checksum pins the spelling and order of all 128 fragments. The blank added after each one
  // makes a letter that moves between neighbours change the sum too.
  EXPECT_EQ(calc_crc32(bytes_of(all)), 0x7F15B13FU);
  for (const GreekLetter& letter : kGreekLetters) {
    EXPECT_EQ(name_fragment(letter.code), letter.word);
  }
}

TEST(CompoundName, OptionsChooseWhatFollowsTheExpansion) {
  struct Case {
    std::string stored;
    NameOptions options;
    std::string expanded;
  };
  // Readable gives both Greek codes and capitals, but "-pinene", which has no fragment code, stays
  // small until CapitalizeAlways is added. Bytes 0x03 and 0x0E come out as small c and n, and that
  // name keeps its small letters under Readable. FirstNameOnly stops at " $$ ", and Unchanged wins
  // over Readable.
  for (const auto& [stored, options, expanded] : std::vector<Case>{
           {kAlpha + "-" + kMethyl + "urea", {}, ".alpha.-methylurea"},
           {kAlpha + "-" + kMethyl + "urea", Capitalize, ".alpha.-Methylurea"},
           {kAlpha + "-" + kMethyl + "urea", GreekCodes, kAlpha + "-methylurea"},
           {kAlpha + "-" + kMethyl + "urea", Readable, kAlpha + "-Methylurea"},
           {kAlpha + "-pinene", Readable, kAlpha + "-pinene"},
           {".ALPHA.-pinene", {Readable, CapitalizeAlways}, kAlpha + "-Pinene"},
           {"\x03yclic, \x0E-" + kMethyl, Readable, "cyclic, n-methyl"},
           {kMethyl + " $$ other", FirstNameOnly, "methyl"},
           {kMethyl, {Unchanged, Readable}, kMethyl},
       }) {
    EXPECT_EQ(expanded_name(stored, options), expanded);
  }
}

TEST(CompoundName, ExpansionIsBoundedByTheFieldAndByItsOwnLimit) {
  char field[9] = "\xD2\xD2\xD2";
  // Three fragments need 18 characters, but the field of 9 holds 8 and the NUL, so the second
  // "methyl" is cut in the middle.
  EXPECT_EQ(expand_compound_name(field), 8U);
  EXPECT_STREQ(field, "methylme");
  // Plain letters stop at 711. Fragments stop at 708, which is 118 whole "methyl"; a 119th would
  // reach 714 and is left out, not cut.
  EXPECT_EQ(expanded_name(std::string(200, kMethyl[0]), {}, 4096).size(), 708U);
  EXPECT_EQ(expanded_name(std::string(2000, 'x'), {}, 4096).size(), 711U);
}

TEST(CompoundName, RestoresCapitals) {
  // The pairs are copied, not bound by reference, because capitalize_name edits its argument in
  // place. The place of a descriptor matters: "(as)" after the comma becomes "(aS)", but at the
  // start of the name it becomes "(As)".
  for (auto [name, capitalized] : Cases{
           {"cis-2-butene", "cis-2-Butene"},
           {"cisplatin", "Cisplatin"},
           {"1h-indole", "1H-Indole"},
           {"butane, (as)-", "Butane, (aS)-"},
           {"(as)-butane", "(As)-butane"},
           {"n,n-dimethylurea", "n,N-Dimethylurea"},
           {"benzo[e]pyrene, (e)-", "Benzo[e]pyrene, (E)-"},
           {"serine, d-, (l) s", "Serine, D-, (l) s"},
           {".open word", ".open word"},
           {"tert", "tert"},
       }) {
    capitalize_name(name);
    EXPECT_EQ(name, capitalized);
  }
}

TEST(Greek, WordsAndCodesConvertBothWays) {
  for (const GreekLetter& letter : kGreekLetters) {
    // The dots of "1.5" and of the end belong to no Greek word and must survive, and two adjacent
    // words must each use their own pair of dots.
    const std::string words = "1.5" + std::string(letter.word) + std::string(letter.word) + ".";
    // The s suffix makes a string, since adding a char to a plain literal would move a pointer.
    const std::string codes = "1.5"s + letter.code + letter.code + ".";
    EXPECT_EQ(greek_words_to_codes(words, LetterCase::Exact), codes);
    EXPECT_EQ(greek_codes_to_words(codes), words);
  }
  EXPECT_EQ(greek_words_to_codes(".Alpha.", LetterCase::Exact), ".Alpha.");
  // The two words share one dot. It goes to .Alpha., so .DELTA is left without its closing dot and
  // stays as text.
  EXPECT_EQ(greek_words_to_codes(".DELTA.Alpha.", LetterCase::Ignore), ".DELTA" + kAlpha);
  EXPECT_EQ(greek_codes_to_words("\x7F\xE9x"), ".DELTA.x");
  // The limit counts the NUL: 5 leaves four characters, and the expanded word is cut to fit.
  EXPECT_EQ(greek_codes_to_words("x" + kAlpha, 5), "x.al");
  EXPECT_EQ(clean_name_chars("a\tb\x01\x7F\xE9" + kAlpha), "a b\x7F" + kAlpha);
}

// The third string gets what the first two leave: ".alpha.-x" and "$:17.pi." take 10 and 9 of the
// 24 bytes with their NULs, so ".alp" and its NUL fill the last 5.
TEST(Greek, ARecordsTagsConvertAsOneTextThatSharesTheRoom) {
  OwnedSpectrum spectrum = tagged_spectrum(kAlpha + "-x|$:17\xE3|" + kAlpha + "|", 24);
  copy_bounded(spectrum->name, kAlpha + "-pinene");
  EXPECT_TRUE(convert_record_names(*spectrum, GreekConversion::ToWords));
  EXPECT_STREQ(spectrum->name, ".alpha.-pinene");
  // The third string is cut by the room, and so not counted.
  EXPECT_EQ(std::string(spectrum->tags, 24), ".alpha.-x\0$:17.pi.\0.alp\0"s);
  EXPECT_EQ(+spectrum->tags_count, 2);

  // Converting back handles the two counted strings, so the cut third one is gone from the result.
  EXPECT_TRUE(convert_record_names(*spectrum, GreekConversion::ToCodes));
  EXPECT_EQ(tag_strings(*spectrum), kAlpha + "-x|$:17\xE3|");

  // Six bytes hold both strings but not the empty string that closes the area, so "cd" gives up a
  // letter for it. With a single byte there is room for the closing NUL alone, and the call
  // reports failure.
  OwnedSpectrum brimful = tagged_spectrum("ab|cd|", 6);
  EXPECT_TRUE(convert_record_names(*brimful, GreekConversion::ToCodes));
  EXPECT_EQ(tag_strings(*brimful), "ab|c|");
  OwnedSpectrum tiny = tagged_spectrum("a|", 1);
  EXPECT_FALSE(convert_record_names(*tiny, GreekConversion::ToCodes));
  EXPECT_EQ(tag_strings(*tiny), "");

  // The strings are joined by a byte that none of them holds.
  std::string low_bytes;
  for (char c = '\x01'; c <= '\x2D'; ++c) low_bytes += c;
  OwnedSpectrum crowded = tagged_spectrum(low_bytes + "|x|");
  EXPECT_FALSE(convert_record_names(*crowded, GreekConversion::ToWords));
  EXPECT_EQ(tag_strings(*crowded), "");
  // Index 6 holds byte 0x07. Once it is free it can join the strings, and the same conversion
  // succeeds.
  low_bytes.erase(6, 1);
  OwnedSpectrum nearly = tagged_spectrum(low_bytes + "|x|");
  EXPECT_TRUE(convert_record_names(*nearly, GreekConversion::ToWords));
  EXPECT_EQ(tag_strings(*nearly), low_bytes + "|x|");
}

// Shifted bytes are combined by XOR: "AB" gives 65 ^ (66 << 7) = 8513. In the five-byte case bit 7
// is set by both the second and the fifth byte and so cancels, which a sum would not do.
TEST(NameHash, IsThatOfTheStoredKeys) {
  EXPECT_EQ(name_hash(""), 0U);
  EXPECT_EQ(name_hash("AB"), 8513U);
  // The shifts are 0, 7, 14, 21 and 2, and bytes are unsigned.
  EXPECT_EQ(name_hash("\x01\x01\x01\x01\xFF"), 0x204081U ^ 0x3FCU);
  // A comma survives only between digits, judged after the other punctuation is dropped: "3-,[4]"
  // becomes "3,4", while "a,5" becomes "A5".
  EXPECT_EQ(normalized_name(" ,1,2-Di-(methyl), 3-,[4]a,5 "), "1,2DIMETHYL3,4A5");
}

TEST(NameList, BlankSegmentsAreSkippedAndLetterCodesAreNoBlanks) {
  // A separator needs the blank before it, so "a$$ b" stays whole. Trimming takes blanks but
  // leaves the tab and newline.
  EXPECT_THAT(name_segments(" $$  one  $$ $$ \ttwo\n $$ a$$ b $$ "),
              testing::ElementsAre("one", "\ttwo\n", "a$$ b"));
  // A match must open its segment, which rules out "x$:03", and "$:03a" is not taken for the tag
  // either.
  EXPECT_EQ(find_tag_in_list("$:03a $$ x$:03 $$ $:03[M+H]+ $$ z", Tag::PrecursorType),
            "$:03[M+H]+");
  EXPECT_EQ(find_tag_in_list("$:03a $$ $:04", Tag::PrecursorType), std::nullopt);
}

TEST(Transliteration, SpellsCodePage1252) {
  EXPECT_EQ(transliterate_name("\x7F\x80\x81\xB1\xC9\xD8\xDF\xE0\xFF"), ".DELTA.E=.+/-.E'O/ssa`y%");
  // 0xE0 is spelled as an accented a in the test above but kept as alpha here. The limit of 6
  // includes the NUL, so "1/2" loses its last digit.
  EXPECT_EQ(transliterate_keeping_greek("\xE9\xE0\xBD", 6), "e'" + kAlpha + "1/");
}

// One decoder serves the whole text, because what it makes of a pair can depend on the bytes
// before it. A returned spelling stands for two bytes, hence the extra step; otherwise the single
// byte is copied as it is.
std::string decoded(std::string_view bytes) {
  Utf16Decoder decoder;
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto next = i + 1 < bytes.size() ? std::optional(bytes[i + 1]) : std::nullopt;
    const auto spelling = decoder.utf16_char_to_name_bytes(bytes[i], next);
    text += spelling.value_or(bytes.substr(i, 1));
    if (spelling) ++i;
  }
  return text;
}

TEST(Transliteration, RecognisesUtf16) {
  const auto utf16 = [](std::u16string_view text) {
    return text_of(std::as_bytes(std::span(text)));
  };
  // The expected text is split after \x7F because the e that follows would be read as another hex
  // digit.
  EXPECT_EQ(decoded(utf16(u"\u03B1\u00B5\u0394\u00E9\u0152\u2014x")),
            "\xE0\xE6\x7F"
            "e'OE--x");
  // Too early in the line to tell U+2019 from a byte and a blank.
  EXPECT_EQ(decoded(utf16(u"abcd\u2019")), "abcd\x19 ");
  EXPECT_EQ(decoded("plain \"text\" & more"), "plain \"text\" & more");
}

}  // namespace
}  // namespace radida
