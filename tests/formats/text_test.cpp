// Lines, numbers and labels of spectrum files.
#include <gtest/gtest.h>

#include "base/text.h"
#include "formats/readers/jcamp_formula.h"
#include "formats/text/jcamp_label.h"
#include "formats/text/line_reader.h"
#include "formats/text/mgf_line.h"
#include "formats/text/number_text.h"
#include "formats/text/plain_pairs.h"
#include "support/spectrum_content.h"
#include "support/temp_folder.h"

namespace radida::formats {
namespace {

using namespace std::string_view_literals;
using test::Strings;

/// Each line with a mark for its kind: "$" complete, "." unterminated, ">" cut, "_" a gap.
template <typename Read>
Strings lines_of(std::string_view content, Read read) {
  // Must outlive the reader, whose file lies in this folder; being declared first, it is destroyed
  // last.
  const test::TempFolder folder;
  LineReader reader(platform::FileReader::open(folder.write("text", content)).value());
  Strings lines;
  // The loop ends when a line converts to false. The kind serves as an index into the marks, so a
  // reordered enumeration would change the expected strings.
  while (const Line line = read(reader)) {
    lines.push_back(std::string(line.text) + " $.>_"[static_cast<int>(line.kind)]);
  }
  return lines;
}

TEST(LineReader, CleansAndCutsLines) {
  // LF, CR LF and a lone CR all end a line, blank lines vanish, and a run of blanks and tabs
  // becomes one space. At a limit of 6, "1234567" comes back as a cut "123456" and then "7". The
  // last case is UTF-16 behind a byte order mark and needs the sv suffix, as a plain literal would
  // end at its first zero byte.
  const std::pair<std::string_view, Strings> cases[] = {
      {"a\r\n\r\nb\rc\n\nd", {"a$", "b$", "c$", "d."}},
      {"\ta\tb\n c\x0C\n\n", {"a b$", " c $"}},
      {"\xE0-\xE9\x1B!\n\n", {"\xE0-!$"}},
      {"123456\n1234567\n\n", {"123456$", "123456>", "7$"}},
      {"\xFF\xFE\xB1\x03-\0\xE9\0\r\0\n\0x\0"sv, {"\xE0-e'$", "x."}},
  };
  for (const auto& [content, expected] : cases) {
    EXPECT_EQ(lines_of(content, [](LineReader& r) { return r.read_text_line(6); }), expected);
  }
}

TEST(LineReader, ReportsGapsOnRequest) {
  // A run of blank lines is reported as one gap, however long, and the LF of a CR LF pair must not
  // pass for a blank line.
  for (const auto content : {"a\nb\n\n\nc\n", "a\r\nb\r\n\r\nc\r\n"}) {
    EXPECT_EQ(lines_of(content, [](LineReader& r) { return r.read_line_or_gap(); }),
              (Strings{"a$", "b$", "_", "c$"}));
  }
}

TEST(LineReader, ReadsAcrossBuffers) {
  std::string content;
  Strings expected;
  // The lines add up to 38890 bytes of varying alignment, so a CR LF pair or a number may be split
  // between two reads.
  for (int i = 0; i < 5000; ++i) {
    content += std::to_string(i) + "\t1\r\n";
    expected.push_back(std::to_string(i) + " 1$");
  }
  EXPECT_EQ(lines_of(content, [](LineReader& r) { return r.read_text_line(); }), expected);
}

TEST(PlainPairs, AreSkippedUpToTheFirstOtherLine) {
  // Skipping stops before the first line that is not two plain numbers with a line end, or once 3
  // pairs are passed. An unterminated "3 4" is left, since more digits could follow. In the second
  // case the rest begins with the LF of the CR LF, so the blank line is still there to be seen.
  const struct {
    std::string_view text;
    std::int32_t count;
    std::string_view rest;
  } cases[] = {
      {"1 2\n3.5\t 4.\r\n5. 6.25\r7 8\n", 3, "7 8\n"},
      {"\n1 2\r\n\n3 4\n", 1, "\n\n3 4\n"},
      {"100.00001 2000.5\n100.00002 2000.5\n100.00003 2000.5\n4 5\n", 3, "4 5\n"},
      {"1 2\n1000000000000000000000000000000000000000 x\n", 1,
       "1000000000000000000000000000000000000000 x\n"},
      {"1 2\n3 4", 1, "3 4"},
      {"1 2\n3 4 \n", 1, "3 4 \n"},
      {"1 2\n3\n4 5\n", 1, "3\n4 5\n"},
      {"1 2\n3 .4\n", 1, "3 .4\n"},
      {"1 2\n3.4.5 6\n", 1, "3.4.5 6\n"},
      {"1 2\n3 4e1\n", 1, "3 4e1\n"},
      {" 1 2\n", 0, " 1 2\n"},
  };
  for (const auto& [text, count, rest] : cases) {
    // The function moves the start of its argument forward, so it works on a copy of the view.
    std::string_view left = text;
    EXPECT_EQ(skip_plain_pairs(left, 3), count) << text;
    EXPECT_EQ(left, rest) << text;
  }
}

TEST(NumberText, IsRounded) {
  EXPECT_EQ(round_to_decimals(445.12, 4).text(), "445.12");
  EXPECT_EQ(round_to_decimals(445.123456, 4).text(), "445.1235");
  // A number that becomes whole through rounding keeps one decimal, 100.0, while 35.0 was whole
  // before and is written 35.
  EXPECT_EQ(round_to_decimals(99.9999999, 4).text(), "100.0");
  EXPECT_EQ(round_to_decimals(35.0, 4).text(), "35");
  EXPECT_EQ(round_to_decimals(35.5, 0).text(), "36");
  // The decimals are limited by what a double can hold: 13 digits before the point leave 2 of
  // about 15.
  EXPECT_EQ(round_to_decimals(1e12 + 0.125, 7).decimals, 2);

  EXPECT_EQ(round_number_list("123.45678 , 200.1;1e2 ", 2), "123.46 , 200.1;1e2");
  // Rounding ends at the empty item, so 2.236 stays as written. With 0 decimals, as in the next
  // check, the list is left unrounded.
  EXPECT_EQ(round_number_list("1.236,,2.236", 2), "1.24,,2.236");
  EXPECT_EQ(round_number_list("7.6", 0), "7.6");
}

TEST(NumberText, CasNumbers) {
  EXPECT_EQ(parse_cas_number(" 7732-18-5"), 7732185U);
  // This number exceeds the signed 32-bit range, so the result has to be unsigned.
  EXPECT_EQ(parse_cas_number("2649467-58-1"), 2649467581U);
  for (const auto text : {"-50-00-0", "CAS 50-00-0", "99999999999999999999999", ""}) {
    EXPECT_EQ(parse_cas_number(text), 0U) << text;
  }
  EXPECT_EQ(format_cas_number(50000), "50-00-0");
  // Digits are split off from the right, one and then two, and for a short number nothing remains
  // before the first hyphen.
  EXPECT_EQ(format_cas_number(123), "-12-3");
}

TEST(MgfLine, IsClassified) {
  using enum MgfLineKind;
  // Text behind a pair counts as an annotation only in quotes, and an = within it does not make
  // the line a key. An m/z below 1, a negative abundance and an empty key or value are unusable.
  const std::pair<std::string_view, MgfLineKind> cases[] = {
      {"445.12 1000 ", Peak},     {"445.12 1000 2+", PeakWithText},
      {"445 1 y3", PeakWithText}, {"445 1 \"a=b\"", AnnotatedPeak},
      {"0.5 100", Unusable},      {"445 -1", Unusable},
      {"445", Unusable},          {"PEPMASS=", Unusable},
      {"=5", Unusable},           {"<scan num=1", Unusable},
  };
  for (const auto& [line, kind] : cases) EXPECT_EQ(parse_mgf_line(line).kind, kind) << line;
  // A value with blanks is put in quotes, so the double quotes inside it become single ones to
  // keep its end clear.
  const MgfLine pair = parse_mgf_line("my key = a \"b\" c");
  EXPECT_EQ(pair.key, "my_key");
  EXPECT_EQ(pair.value, "\"a 'b' c\"");
}

TEST(JcampLabel, IsFoundInAnySpelling) {
  using enum JcampLabel;
  // Case, blanks and underscores do not matter, but the whole label must match: TITLES is not
  // TITLE. Without an = the label is malformed, and both unknown and malformed lines come back
  // whole as their value.
  const struct {
    std::string_view line;
    JcampLabel label;
    std::string_view value;
  } cases[] = {
      {" ##jcamp dx= 5.00 $$ note", Version, "5.00"},
      {"##Peak_Table=(XY..XY)", PeakTable, "(XY..XY)"},
      {"##NAME=a", Name, "a"},
      {"##NAMES=a", Names, "a"},
      {"## -=a", Comment, "a"},
      {"##TITLES=a", Unknown, "##TITLES=a"},
      {"##END", Malformed, "##END"},
      {" $$ ##TITLE=a", InlineComment, ""},
      {" 41 5 $$ x", None, " 41 5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jcamp_parse_label(c.line).label, c.label) << c.line;
    EXPECT_EQ(jcamp_parse_label(c.line).value, c.value);
  }
  EXPECT_EQ(jcamp_parse_label("##CAS NAME=a $$ b", None, NameSynonyms::Keep).value, "a $$ b");
  // The second argument is the label that an unlabelled line continues. Under CAS NAME even a line
  // that begins with $$ is kept as text.
  EXPECT_EQ(jcamp_parse_label("$$ b", CasName, NameSynonyms::Keep).value, "$$ b");
}

TEST(JcampFormula, LosesItsMarks) {
  // The result has carbon first and other elements in order of letters, so NA.CL becomes ClNa, 35
  // + 23 = 58. Charges are dropped, and the isotope mark of ^13C adds nothing: 12 + 4 = 16. Text
  // that is no formula is left unchanged and weighs 0.
  const struct {
    std::string_view written;
    std::string_view formula;
    int mass;
  } cases[] = {{"C6 H12 O", "C6H12O", 100}, {"NA.CL", "ClNa", 58},   {"C7H7+", "C7H7", 91},
               {"C6H6+2", "C6H6", 78},      {"^13C H/4", "CH4", 16}, {"what?", "what?", 0}};
  for (const auto& c : cases) {
    char field[24];
    // The formula is rewritten in its own buffer, so each case needs a fresh writable copy.
    copy_bounded(field, c.written);
    EXPECT_EQ(jcamp_normalize_formula(field), c.mass) << c.written;
    EXPECT_EQ(field, c.formula);
  }
}

}  // namespace
}  // namespace radida::formats
