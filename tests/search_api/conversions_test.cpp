// The search codes that convert texts, names and mass queries.
#include <gtest/gtest.h>
#include <radida/radida.h>

#include <vector>

#include "base/text.h"
#include "storage/spectrum/record.h"

namespace radida {
namespace {

// Checks the codes that rewrite a text or turn it into numbers. Each test fills a zeroed request,
// calls newsearch and reads the answer from the same records: texts are replaced in place, while
// weights, retention indexes and mass keys go to fields of their own. Fields that a code must
// leave alone or clear are given a telling value first.
radida_request request_with(std::string_view text) {
  radida_request request{};
  copy_bounded(request.text, text);
  return request;
}

// The 7 set beforehand comes back as the answer, and the 0 for "Xx" is that of the fresh request.
// An unreadable formula shows in out_number alone: UINT32_MAX instead of a weight such as 24 + 4 +
// 32 = 60.
TEST(Conversions, NormalizingAFormulaLeavesTheResultAlone) {
  radida_request request = request_with("CH3COOH");
  request.result = 7;
  EXPECT_EQ(newsearch(&request, 36), 7);
  EXPECT_STREQ(request.text, "C2H4O2");
  EXPECT_EQ(+request.out_number, 60U);

  request = request_with("Xx");
  EXPECT_EQ(newsearch(&request, 36), 0);
  EXPECT_EQ(+request.out_number, UINT32_MAX);
}

TEST(Conversions, TheOptionWordChoosesTheGreekConversion) {
  const char* const written = ".pi..PI.\xE0";
  std::uint32_t option = 0;
  // The position in this list is the option: 0 spells the Greek bytes out, 1 turns the lower-case
  // .pi. into its byte, and 2 does so for .PI. too.
  for (const char* converted : {".pi..PI..alpha.", "\xE3.PI.\xE0", "\xE3\xE3\xE0"}) {
    OwnedSpectrum query;
    copy_bounded(query->name, written);
    radida_request request = request_with(written);
    request.query = query.get();
    request.option_word = option++;
    EXPECT_EQ(newsearch(&request, 66), 0);
    EXPECT_EQ(newsearch(&request, 67), 0);
    EXPECT_STREQ(request.text, converted);
    EXPECT_STREQ(query->name, converted);
  }
}

TEST(Conversions, TheQueryTakesTheRetentionIndexOfItsOwnText) {
  OwnedSpectrum edited;
  OwnedSpectrum original;
  copy_bounded(edited->comment, "RI=900");
  copy_bounded(original->comment, "RI=800");
  radida_request request{};
  request.query = edited.get();
  request.spectrum = original.get();
  EXPECT_EQ(newsearch(&request, 93), 0);
  EXPECT_EQ(+edited->ri.values[0], 0x00400000U + 900);
}

// From 64 to 128 a unit of mass spans 0x200000 keys, so 100.1 falls at 0x74833333.3 and 100.3 at
// 0x74899999.9. Code 88 takes the nearest key and 103 the next higher one; 106 does as 103 for a
// single mass, but widens a range outwards. The tolerance is in thousandths: 0.5 with 1000 reaches
// from -0.5 to 1.5, and its low end is raised to 0x40000000, the key of mass 1.
TEST(MassKeys, EachCodeRoundsInItsOwnWay) {
  struct Case {
    std::uint32_t code;
    const char* text;
    int result;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
  };
  // 100.1 lies just above key 0x74833333, and 100.3 just below 0x7489999A.
  for (const auto& [code, text, result, low, high] : std::vector<Case>{
           {88, "m 100.1 a 0", 0, 0x74833333, 0x74833333},
           {103, "m 100.1 a 0", 0, 0x74833334, 0x74833334},
           {106, "m 100.1 a 0", 0, 0x74833334, 0x74833334},
           {103, "m 100 a 0", 0, 0x74800000, 0x74800000},
           {88, "m 100.2 a 100", 0, 0x74833333, 0x7489999A},
           {103, "m 100.2 a 100", 0, 0x74833334, 0x7489999A},
           {106, "m 100.2 a 100", 0, 0x74833333, 0x7489999A},
           {88, "m 0.5 a 1000", 0, 0x40000000, 0x44000000},
           {88, "m 100 a 1e30", 0, 0x40000000, UINT32_MAX},
           {88, "m 0.5 a 0", 17},
           {103, "m 100 c 1", 25},
       }) {
    radida_request request = request_with(text);
    // The 9 shows that codes 88 and 103 clear the field, even when they refuse the text.
    request.key_request.key_single = code == 106 ? 0 : 9;
    EXPECT_EQ(newsearch(&request, code), result) << code << text;
    EXPECT_EQ(+request.key_request.key_low, low) << code << text;
    EXPECT_EQ(+request.key_request.key_high, high) << code << text;
    EXPECT_EQ(+request.key_request.key_single, 0U) << code << text;
  }
}

// The negative polarity arrives as 255, which is -1 in eight bits.
TEST(MassKeys, APrecursorQueryAlsoGivesPolarityAndIsotope) {
  radida_request request = request_with("f C6H6 p- i 2");
  EXPECT_EQ(newsearch(&request, 106), 0);
  EXPECT_EQ(+request.key_request.key_single, 255U);
  EXPECT_EQ(+request.option_word, 2U);
}

}  // namespace
}  // namespace radida
