// Ion forms: their parts, their charges and the families that constraints ask for.
#include "storage/annotation/precursor_type.h"

#include <gtest/gtest.h>

#include "storage/annotation/charge.h"

namespace radida {
namespace {

// Each part sets its own bit, so [M+H-H3N-OH2]+ is 0x001 + 0x002 + 0x020 + 0x010 = 0x033. Parts
// without a bit of their own set 0x080.
TEST(PrecursorType, IsReducedToItsParts) {
  // Sign and spelling matter: HCOO, COOH and OOCH are added formate, but CO2H is only "other".
  // Equal parts with opposite signs cancel, as Na does in [M+Na-Na+K]+, though H keeps its bit.
  // Text without a complete bracket gives 0, and huge label counts must still set 0x040.
  const std::pair<const char*, int> cases[] = {
      {"[M+H]+", 0x003},
      {"[M-H]-", 0x003},
      {"[M+Na]+", 0x005},
      {"[M+K]+", 0x009},
      {"[M+Cl]-", 0x101},
      {"[M-Cl]+", 0x081},
      {"[M+HCOO]-", 0x201},
      {"[M+COOH]-", 0x201},
      {"[M+OOCH]-", 0x201},
      {"[M+CO2H]-", 0x081},
      {"[M+HCOOH]-", 0x081},
      {"[M-HCOO]+", 0x081},
      {"[M+H-H2O]+", 0x013},
      {"[M-2H2O+H]+", 0x013},
      {"[M+H-H4O2]+", 0x013},
      {"[M+H+H2O]+", 0x083},
      {"[M+H-NH3]+", 0x023},
      {"[M+H-H3N-OH2]+", 0x033},
      {"[M+H-NH2]+", 0x083},
      {"[M+H-NH5O]+", 0x083},
      {"[M]+", 0x001},
      {"[M-e]+", 0x001},
      {"[Cat]+", 0x003},
      {"[An]-", 0x003},
      {"[2M+H]+", 0x082},
      {"[M+2H]2+", 0x003},
      {"[M+NH4]+", 0x081},
      {"[M+ACN+H]+", 0x083},
      {"[M+H-H]+", 0x003},
      {"[M+Na-Na+K]+", 0x009},
      {"[M+H+2i]+", 0x043},
      {"[M+H+i2-2i]+", 0x003},
      {"[M+NaCl]+", 0x081},
      {" [ M + H ]+", 0x003},
      {"[M+]", 0x081},
      {"[C6H5]+", 0x080},
      {"[785.4]+", 0x080},
      {"M+H", 0},
      {"[M+H", 0},
      {"[M+99999999999i99999999999]", 0x041},
      {"", 0},
  };
  for (const auto& [text, mask] : cases) {
    EXPECT_EQ(classify_precursor_type(text).bits(), mask) << text;
  }
}

// 0 means no valid charge. The range is -127 to 126, and 4294967297 is refused although it would
// wrap to 1 in 32 bits. A radical dot may follow the sign, other marks may not.
TEST(PrecursorType, EndsInItsCharge) {
  const std::pair<const char*, int> cases[] = {
      {"[M+2H]2+", 2}, {"[M-H]-", -1},        {"[M+H]+ ", 1}, {"[M]+.", 1},      {"[M+H]", 0},
      {"M+", 0},       {"[M]126+", 126},      {"[M]127+", 0}, {"[M]127-", -127}, {"[M]0+", 0},
      {"[M+H]+*", 0},  {"[M]4294967297+", 0}, {"[M]++", 0},   {"", 0},
  };
  for (const auto& [text, charge] : cases) EXPECT_EQ(parse_precursor_charge(text), charge) << text;

  // The charge is that of the first ion, and without an arrow there is no pathway to take it from.
  EXPECT_EQ(pathway_charge("[M-2H]2- -> [M-H]- => 80"), -2);
  EXPECT_EQ(pathway_charge("[M-2H]2-"), std::nullopt);
  EXPECT_TRUE(is_bracketed_mass_sign("[785.4]+"));
  EXPECT_FALSE(is_bracketed_mass_sign("[785.4]+ x"));
  EXPECT_FALSE(is_bracketed_mass_sign("[M+H]+"));
}

TEST(PrecursorType, BelongsToTheFamiliesThatConstraintsAskFor) {
  // Protonated, adduct, both, each of the three with a loss, a bare molecule, other, other with
  // loss.
  const std::string_view letters = "hnbHNBmoO";
  const std::uint16_t stored[] = {0x003, 0x101, 0x007, 0x013, 0x025, 0x017, 0x001, 0x082, 0x093};
  const std::pair<std::uint32_t, std::string_view> families[] = {
      {0x002, "h"},    {0x00D, "n"},    {0x00F, "hnb"},       {0x030, "HNBO"},
      {0x032, "hH"},   {0x03D, "nN"},   {0x03F, "hnbHNB"},    {0x080, "o"},
      {0x082, "ho"},   {0x08D, "no"},   {0x08F, "hnbo"},      {0x0B0, "oO"},
      {0x0B2, "hHoO"}, {0x0BD, "nNoO"}, {0x0BF, "hnbHNBmoO"}, {0x004, ""},
  };
  // The same level 2 is set on both sides, so only the family bits decide. Asking for 0x002 finds
  // "h" but not "b", whose 0x007 also has an adduct bit, and 0x004 alone finds nothing.
  for (const auto& [wanted, members] : families) {
    std::string found;
    for (std::size_t i = 0; i < letters.size(); ++i) {
      if (precursor_types_compatible(0x2000 | stored[i], 0x2000 | wanted)) found += letters[i];
    }
    EXPECT_EQ(found, members) << std::hex << wanted;
  }
}

// The stored type comes first, the wanted one second. A level 2 spectrum passes when 3 is asked
// for, but level 3 or 1 fails when 2 is.
TEST(PrecursorType, ConstraintLimitsLevelAndLabels) {
  EXPECT_FALSE(precursor_types_compatible(0x3003, 0x2002));
  EXPECT_TRUE(precursor_types_compatible(0x2003, 0x3002));
  EXPECT_FALSE(precursor_types_compatible(0x1003, 0x20BF));
  // The label bit 0x040 on one side alone does not prevent a match with 0x002, but 0x20FF refuses
  // a labelled type.
  EXPECT_TRUE(precursor_types_compatible(0x2043, 0x2002));
  EXPECT_TRUE(precursor_types_compatible(0x2003, 0x2042));
  EXPECT_FALSE(precursor_types_compatible(0x2043, 0x20FF));
}

}  // namespace
}  // namespace radida
