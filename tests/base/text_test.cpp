// Bounded fields, searches, numbers in text and stored bytes.
#include "base/text.h"

#include <gmock/gmock.h>

#include "base/bytes.h"
#include "base/compression.h"
#include "base/crc32.h"
#include "base/numbers.h"

namespace radida {
namespace {

using namespace std::string_literals;

// Pins down the edge cases of the text, number and byte helpers, mostly as tables of inputs with
// their exact results. Bounded writes are tried on a field of 10 bytes, which this function fills
// with '#' first so that a byte left unwritten shows. Later tests cover parsing that stops at the
// first character it cannot use, conversions out of range, and the reading, checksumming and
// inflating of bytes.
std::string field_holding(std::string_view text) {
  std::string field(10, '#');
  copy_bounded(field, text);
  return field;
}

TEST(Text, BoundedCopyTerminatesAndLeavesNothingStale) {
  EXPECT_EQ(field_holding("abcdefghijkl"), "abcdefghi\0"s);
  EXPECT_EQ(field_holding("abc"), "abc\0\0\0\0\0\0\0"s);
  EXPECT_EQ(field_text("unterminated"s), "unterminated");
}

// Nine characters and the NUL fill the field. "123456" has room for all of "abc"; "1234567" has
// room for two, so the whole append changes nothing and the truncating one adds "ab".
TEST(Text, AppendsWholeOrAsMuchAsFits) {
  const struct {
    std::string_view before, whole, truncated;
  } cases[] = {
      {"123456", "123456abc", "123456abc"},
      {"1234567", "1234567", "1234567ab"},
      {"123456789", "123456789", "123456789"},
  };
  for (const auto& [before, whole, truncated] : cases) {
    std::string field = field_holding(before);
    EXPECT_EQ(append_bounded(field, "abc"), whole != before);
    EXPECT_EQ(field, field_holding(whole));
    // The first append may have changed the field, so the second starts from a fresh one.
    field = field_holding(before);
    EXPECT_EQ(append_truncated(field, "abc"), truncated != before);
    EXPECT_EQ(field, field_holding(truncated));
  }
}

TEST(Text, KnowsOnlyAsciiCaseAndSpace) {
  EXPECT_EQ(find_ignoring_case("an ETHanol", "ethanol"), 3U);
  EXPECT_EQ(find_ignoring_case("ethano", "ethanol"), kNotFound);
  EXPECT_EQ(find_ignoring_case("", ""), 0U);
  // In Latin-1 these are the two cases of one letter, yet they must differ.
  EXPECT_FALSE(equals_ignoring_case("\xE4", "\xC4"));
  EXPECT_EQ(squeeze_spaces("\t  a\t\nb   "), "a b");
  EXPECT_EQ(squeeze_spaces("   "), "");
  EXPECT_EQ(count_nonblank("a \xA0\v"), 2U);
  EXPECT_THAT(split_tokens(";a;;b c", "; "), testing::ElementsAre("a", "b", "c"));
}

TEST(Numbers, TakesDecimalsAndNothingElse) {
  const struct {
    std::string_view text;
    std::optional<double> value;
    std::string_view rest;
  } cases[] = {
      {" +1.5e2x", 150.0, "x"}, {"-.5", -0.5, ""},     {"7e", 7.0, "e"},       {"0x10", 0.0, "x10"},
      {"1,5", 1.0, ",5"},       {"1e-999 ", 0.0, " "}, {"1e999", {}, "1e999"}, {"inf", {}, "inf"},
      {"-nan", {}, "-nan"},     {"+-1", {}, "+-1"},    {" .", {}, " ."},
  };
  // Taken by value, because take_double() moves the text past what it read. On failure the text
  // keeps even its leading blank, as " ." shows. Overflow is a failure, underflow gives 0.
  for (auto [text, value, rest] : cases) {
    EXPECT_EQ(take_double(text), value) << text;
    EXPECT_EQ(text, rest);
  }
}

TEST(Numbers, SaturateInsteadOfWrapping) {
  EXPECT_EQ(leading_int("99999999999999999999999"), INT32_MAX);
  // This is -(2^32 + 1), which would wrap to -1.
  EXPECT_EQ(leading_int(" -4294967297"), INT32_MIN);
  EXPECT_EQ(leading_unsigned("4294967296"), UINT32_MAX);
  // A small negative number does wrap, unlike one beyond the range.
  EXPECT_EQ(leading_unsigned("-2"), UINT32_MAX - 1);
  EXPECT_EQ(saturate<std::int64_t>(1e300), INT64_MAX);
  EXPECT_EQ(saturate<std::uint16_t>(-3), 0);
  EXPECT_EQ(round_half_up(NAN), 0);
  // Halves go towards positive infinity, not away from zero.
  EXPECT_EQ(round_half_up(-2.5), -2);
}

TEST(Bytes, ReaderFailsForGoodAtTheEnd) {
  // u16() puts the low byte first and big_u32() the high one, and the reads below use the opposite
  // orders, so the values come back with their bytes swapped.
  const Bytes bytes = ByteWriter().u16(0x0102).big_u32(0x03040506).c_string("a").text("bc").take();
  EXPECT_EQ(text_of(bytes), "\2\1\3\4\5\6a\0bc"s);

  ByteReader reader(bytes);
  EXPECT_EQ(reader.big_u16(), 0x0201);
  EXPECT_EQ(reader.u32(), 0x06050403U);
  EXPECT_EQ(reader.c_string(), "a");
  EXPECT_TRUE(reader.ok());
  // "bc" has no NUL, so this read fails; the next gives 0 although 'b' is still there.
  EXPECT_EQ(reader.c_string(), "");
  EXPECT_EQ(reader.u8(), 0);
  EXPECT_FALSE(reader.ok());
}

TEST(Bytes, CrcHasTheStandardCheckValue) {
  EXPECT_EQ(calc_crc32(bytes_of("123456789")), 0xCBF43926U);
  EXPECT_EQ(calc_crc32({}), 0U);
}

TEST(Bytes, InflationIsBoundedByItsBuffer) {
  const std::string plain(1000, 'x');
  const Bytes stream = compress_bytes(bytes_of(plain));
  Bytes out(plain.size());
  EXPECT_EQ(uncompress_bytes(stream, out), plain.size());
  EXPECT_EQ(text_of(out), plain);
  // One byte too few in the output, or below in the stream, gives nothing rather than a partial
  // result.
  EXPECT_FALSE(uncompress_bytes(stream, std::span(out).first(999)));
  EXPECT_FALSE(uncompress_bytes(std::span(stream).first(stream.size() - 1), out));
}

}  // namespace
}  // namespace radida
