// Modification names and the forms of a "Mods=" value.
#include "storage/annotation/mods_value.h"

#include <gtest/gtest.h>

#include "annotated_spectrum.h"
#include "storage/annotation/modifications.h"
#include "support/host.h"

namespace radida::test {
namespace {

// The two directions are not inverse: "cam" gives u4, but u4 gives back "Carbamidomethyl".
// Spelling counts as well: "Pyro_glu" is u27 while "Pyro-glu" is u28.
TEST(Modifications, HaveManyNamesButOnePreferred) {
  struct Case {
    const char* name;
    const char* code;
    const char* preferred;
  };
  const Case cases[] = {
      {"cam", "u4", "Carbamidomethyl"},     {"Hydroxylation", "u35a", "Hydroxylation"},
      {"Pyro_glu", "u27", "Glu->pyro-Glu"}, {"Pyro-glu", "u28", "Gln->pyro-Glu"},
      {"Sulphone", "n4", "Sulphone"},       {"tmt6plex", "u737", "TMT6plex"},
      {"13C6", "u188", "Label:13C(6)"},     {"UNKNOWN_#17", "v#17", "Unknown_#17"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mod_name_to_code(c.name), c.code);
    EXPECT_EQ(mod_code_to_name(c.code), c.preferred);
  }
  // An unknown name needs digits after its "#", and an empty name has no code.
  for (const char* name : {"Unknown_#x", "Unknown_#", "Oxid", ""}) {
    EXPECT_FALSE(mod_name_to_code(name));
  }
  for (const char* code : {"v#", "u903", "u", "4"}) EXPECT_FALSE(mod_code_to_name(code));
}

TEST(Modifications, EveryCodeSurvivesTheRoundTrip) {
  int codes = 0;
  for (int accession = 1; accession <= 902; ++accession) {
    const std::string code = "u" + std::to_string(accession);
    // Accession numbers without a name are skipped, so the loop alone would also pass on an empty
    // table; the minimum count after it prevents that.
    if (const auto name = mod_code_to_name(code)) {
      // Libraries use this one name for another modification than Unimod does.
      EXPECT_EQ(mod_name_to_code(*name), *name == "Dehydro" ? "u23" : code) << *name;
      ++codes;
    }
  }
  EXPECT_GE(codes, 554);
}

// The coded form starts with a newline and drops the leading count, except for a plain 0. A name
// without a code is copied as it is, such as Hex.
TEST(ModsValue, IsCodedUpToItsFirstFault) {
  struct Case {
    const char* text;
    const char* coded;
    std::size_t consumed;
  };
  // The consumed length takes in the quotes: the quoted methyl ester value is 18 characters plus
  // two, so 20. A count above the number of entries is accepted, but a count of 1 before two
  // entries leaves only the newline.
  const Case cases[] = {
      {"2(3,C,CAM)(7,M,Oxidation) rest", "\n/3,C,u4/7,M,u35", 25},
      {"2(0,K,Label:13C(6)15N(2))(1,K,New(1))", "\n/0,K,u259/1,K,New(1)", 37},
      {"\"1/3,E,methyl ester\" x", "\n/3,E,u34", 20},
      {"\"1/3,C,CAM", "\n/3,C,u4", 10},
      {"/1,N,Hex/2,A,Unknown_#7", "\n/1,N,Hex/2,A,v#7", 23},
      {"0 1/3,C,CAM", "\n0", 1},
      {"3/3,C,CAM/7,M,Oxidation", "\n/3,C,u4/7,M,u35", 23},
      {"2/3,C,CAM/7,Oxidation", "\n/3,C,u4", 21},
      {"1/3,C,CAM/7,M,Oxidation", "\n", 23},
  };
  for (const Case& c : cases) {
    const ConvertedMods mods = mods_names_to_codes(c.text);
    EXPECT_EQ(mods.text, c.coded);
    EXPECT_EQ(mods.consumed, c.consumed) << c.text;
  }
}

// The request points at the record itself, so the search code edits the comment in place and the
// new text is read back from the record, next to the result code.
std::pair<int, std::string> rewritten(const Annotations& texts, std::uint8_t peptide_flags = 0) {
  const Host host;
  OwnedSpectrum record = annotated(texts);
  record->peptide_flags = peptide_flags;
  radida_request request = host.request();
  request.query = record.get();
  const int result = newsearch(&request, RADIDA_REWRITE_MODS);
  return {result, std::string(field_text(record->comment))};
}

TEST(ModsValue, IsSpeltOutInTheComment) {
  // The last "Mods=" decides, and the written count is that of the slashes, so the malformed "/x"
  // is counted in the 3. Codes without a name stay as they are.
  const std::pair<std::string, std::string> cases[] = {
      {"a Mods=/3,C,u4/7,M,u35 b", "a Mods=2/3,C,Carbamidomethyl/7,M,Oxidation b"},
      {"Mods=/1,A,v#17/2,A,zz/x", "Mods=3/1,A,Unknown_#17/2,A,zz/x"},
      {"a Mods=1/3,C,u4 Mods=/3,C,u1", "a Mods=1/3,C,u4 Mods=1/3,C,Acetyl"},
      {"Mods=0 a", "Mods=0 a"},
  };
  for (const auto& [before, after] : cases) {
    EXPECT_EQ(rewritten({.comment = before}), std::pair(0, after));
  }
  // Result 1 goes with an untouched comment: here there is no value, one that already has its
  // count, a key inside a longer word, or a last value that is not coded.
  for (const std::string comment : {"", "Mods=1/3,C,u4", "xMods=/3,C,u4", "Mods=/3,C,u4 Mods=x"}) {
    EXPECT_EQ(rewritten({.comment = comment}), std::pair(1, comment));
  }
}

TEST(ModsValue, GivesWayToTheRestOfAFullComment) {
  // The rest takes 2031 characters. With the 16 of "Mods=1/3,C,Carba" that makes 2047, so the name
  // is cut and the rest stays whole.
  const std::string rest = ' ' + std::string(2030, 'x');
  EXPECT_EQ(rewritten({.comment = "Mods=/3,C,u4" + rest}).second, "Mods=1/3,C,Carba" + rest);
}

// Only the outer parentheses go; those inside "13C(9)" belong to the name. When the record's name
// says "_0" instead of the same list, the comment is left alone.
TEST(ModsValue, LosesItsParenthesesWhenTheNameAgrees) {
  const std::string comment = "a Mods=2(3,C,ICAT-C:13C(9))(7,M,Oxidation) b";
  EXPECT_EQ(rewritten({"PEPK/2_2(3,C,ICAT-C:13C(9))(7,M,Oxidation)", {}, comment}, 5),
            std::pair(0, std::string("a Mods=2/3,C,ICAT-C:13C(9)/7,M,Oxidation b")));
  EXPECT_EQ(rewritten({"PEPK/2_0", {}, comment}, 5), std::pair(1, comment));
}

}  // namespace
}  // namespace radida::test
