// Packed floats, stored values and rounding.
#include "storage/spectrum/stored_number.h"

#include <gtest/gtest.h>
#include <radida/radida.h>

namespace radida {
namespace {

// A code has 5 bits of exponent and 27 of fraction. Rounding to the nearest code is therefore off
// by at most 2^-28 of the value, which is the tolerance below. Code 0 is 2^-8, not zero.
TEST(PackedF32, ConvertsThroughTheExports) {
  const struct {
    double value;
    std::uint32_t code;
    int places;
  } cases[] = {{0.75, 0x3C000000, 2},   {1.0, 0x40000000, 1},     {0.1, 0x24CCCCCD, 1},
               {1000.0, 0x8FA00000, 1}, {123.456, 0x776E978D, 3}, {300.12345, 0x8160FCD3, 5},
               {0.00390625, 0x0, 8}};
  for (const auto& [value, code, places] : cases) {
    EXPECT_EQ(radida_dbl_to_f32(value), code);
    EXPECT_NEAR(RADIDA_F32_TO_DBL(code), value, value * 0x1p-28);
    EXPECT_EQ(radida_f32_dec_places(code), places) << value;
  }
  EXPECT_EQ(radida_f32_to_dbl(UINT32_MAX), 16777215.9375);
  // Zero and negative input has no code of its own: 0.0 yields the code of 2.0, and -1.0 that of
  // 1.0.
  EXPECT_EQ(radida_dbl_to_f32(0.0), 0x48000000U);
  EXPECT_EQ(radida_dbl_to_f32(-1.0), 0x40000000U);
  EXPECT_EQ(radida_f32ru_to_dbl(0), 0.0);
  // Codes just below 1.0 are 2^-28 apart, so this is the midpoint, the lowest value that still
  // rounds up to 1.0.
  EXPECT_EQ(radida_f32ru_to_dbl(0x40000000), 1.0 - 0x1p-29);
  EXPECT_EQ(radida_dbl_to_f32(1.0 - 0x1p-29), 0x40000000U) << "ties round up";
}

TEST(StoredValue, HasTwoForms) {
  // Below 0x3C000000 a stored value is a whole number of hundredths, and from there on a packed
  // float. UINT32_MAX is an exception and reads as hundredths again.
  EXPECT_EQ(stored_value_to_dbl(0x3BFFFFFF), 10066329.59);
  EXPECT_EQ(stored_value_to_dbl(0x3C000000), 0.75);
  EXPECT_EQ(stored_value_to_dbl(UINT32_MAX), 42949672.95);
  EXPECT_EQ(stored_value_hundredths(12345), 12345U);
  EXPECT_EQ(stored_value_hundredths(dbl_to_packed_f32(100.125)), 10012U) << "a half rounds down";
  EXPECT_EQ(packed_f16_to_dbl(0), 0.0);
  EXPECT_EQ(packed_f16_to_dbl(0x0001), 0.015625);
  // The largest code is 512 * (1 + 1023/1024); the lowest two bits add nothing.
  EXPECT_EQ(packed_f16_to_dbl(0xFFFF), 1023.5);
}

TEST(Rounding, FollowsThePrecision) {
  // A coarser precision leaves fewer decimals, but 0.6 and 1e-7 lie outside the range that rounds
  // and return the value unchanged.
  for (const auto& [precision, rounded] : {std::pair{0.01, 123.4568},
                                           {0.09, 123.46},
                                           {0.5, 123.5},
                                           {0.6, 123.456789},
                                           {1e-7, 123.456789}}) {
    EXPECT_DOUBLE_EQ(round_to_precision(123.456789, precision), rounded) << precision;
  }
}

TEST(Rounding, CarriesThroughTexts) {
  // A carry may lengthen the number, as from 9.996 to 10.00. Text with no more decimals than asked
  // for is returned without padding, and an empty optional marks input that is refused.
  const struct {
    const char* text;
    int decimals;
    std::optional<std::string> rounded;
  } cases[] = {{"12.3456", 2, "12.35"}, {"9.996", 2, "10.00"}, {"99.5", 0, "100"}, {"1.24", 0, "1"},
               {".96", 1, "1.0"},       {"3.", 0, "3."},       {"12", 2, "12"},    {"1.2.3", 1, {}},
               {"-1.25", 1, {}},        {"1.25", -1, {}}};
  for (const auto& [text, decimals, rounded] : cases) {
    EXPECT_EQ(round_number_text(text, decimals), rounded) << text;
  }
}

}  // namespace
}  // namespace radida
