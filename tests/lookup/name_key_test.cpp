// Name keys, which are a stored format.
#include <gtest/gtest.h>
#include <radida/radida.h>

#include "base/text.h"

namespace radida {
namespace {

using namespace std::string_literals;

struct MadeKey {
  std::string buffer;
  int length;
};

// The capacity goes in through entry_size and the key's length comes back in the same field. The
// buffer starts as question marks, so that bytes the call leaves alone can be seen. An empty key
// must come with result 1, any other with 0.
MadeKey make_key(std::string_view name, std::uint32_t options, int capacity) {
  std::string buffer(std::max(capacity, 0), '?');
  radida_request request{.out_text = buffer.data(), .entry_size = capacity, .option_word = options};
  copy_bounded(request.text, name);
  const int result = newsearch(&request, RADIDA_MAKE_NAME_KEY);
  EXPECT_EQ(result, request.entry_size == 0 ? 1 : 0);
  return {buffer, request.entry_size};
}

// The options are bits that add up: 0x21 is 0x20 and 1. With 2 a differing fuller form follows the
// plain one, cut to 18 characters in all: CHLOROPROPANE, a space and 1CHL are 13 + 1 + 4.
TEST(NameKey, LeavesOutWhatSortsOneCompoundsNamesApart) {
  const struct {
    std::string_view name;
    std::uint32_t options;
    std::string_view key;
  } cases[] = {
      {"2-Methyl-1-propanol", 0, "2METHYL1PROPANOL"},
      {"2-Methyl-1-propanol", 1, "METHYLPROPANOL"},
      {"cis-1,2-Dichloroethene", 1, "DICHLOROETHENE"},
      {"N,N-Dimethylformamide", 1, "DIMETHYLFORMAMIDE"},
      {"\xE0-Pinene", 0, "ALPHAPINENE"},
      {".alpha.-Pinene", 1, "PINENE"},
      {"alpha", 1, "ALPHA"},
      {"2,4,5-T", 1, "T"},
      {"o-cis-3-A,B", 1, "AB"},
      {".xi.-Lactone", 1, "XILACTONE"},
      {".xi.-Lactone", 5, "LACTONE"},
      {"123", 1, ""},
      {"Benzene", 2, "BENZENE"},
      {"2-Butanol", 2, "BUTANOL 2BUTANOL"},
      {"1-Chloropropane", 2, "CHLOROPROPANE 1CHL"},
      {"Toluene  (Related) ", 0, "TOLUENE"},
      {"Toluene (CAS)", 0x10, "TOLUENECAS"},
      {"Toluene  [M+2H]2+ 35V", 0, "TOLUENE"},
      {"Toluene  [in-source]", 0, "TOLUENE"},
      {"Toluene  [ring]-d5", 0, "TOLUENERINGD5"},
      {"$:00ms2", 0x20, ""},
      {"#Sample", 0x20, "SAMPLE"},
      {"#Sample", 0x21, ""},
      {"Toluene", 0x08, ""},
  };
  for (const auto& [name, options, key] : cases) {
    const MadeKey made = make_key(name, options, 252);
    EXPECT_EQ(made.buffer.substr(0, made.length), key) << name;
  }
}

TEST(NameKey, FillsItsBufferAndNoMore) {
  EXPECT_EQ(make_key("Urea", 0, 20).buffer, "UREA              \0\0"s);
  EXPECT_EQ(make_key("Urea", 0, 3).buffer, "UR\0"s);
  EXPECT_EQ(make_key("2-Butanol", 3, 18).buffer, "2BUTANOL BUTANOL  ");
  // The plain form keeps its 7 letters and the fuller one gets what is left: 11 - 7 - 1 = 3 leaves
  // 2BU, and in the next case 8 - 7 - 1 = 0 leaves no key.
  EXPECT_EQ(make_key("2-Butanol", 3, 11).buffer, "2BU BUTANOL");
  EXPECT_EQ(make_key("2-Butanol", 3, 8).length, 0);
  std::string untouched = "?";
  radida_request request{.text = "Urea", .out_text = untouched.data(), .entry_size = -1};
  EXPECT_EQ(newsearch(&request, RADIDA_MAKE_NAME_KEY), 1);
  EXPECT_EQ(untouched, "?");
}

}  // namespace
}  // namespace radida
