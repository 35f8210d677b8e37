// Searches by weight, exact mass and precursor.
#include <gmock/gmock.h>

#include "base/text.h"
#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/stored_number.h"
#include "support/hits.h"
#include "support/library_writer.h"
#include "support/search_call.h"

namespace radida {
namespace {

using test::list_ids;
using test::Listed;

// Looks spectra up by nominal weight, exact mass and precursor in one small user library, and
// checks how the text of a request turns into a window. The fixture writes four spectra with their
// index keys before each test and opens them through host. Tolerances in the texts are
// thousandths, so "m 101.132 a 5" covers 101.127 to 101.137. The last test needs no library and
// checks the keys themselves.
class RangeSearch : public testing::Test {
 protected:
  LibraryFolder write() const {
    test::LibraryWriter writer(folder / "user", LibraryKind::User);
    const auto add = [&](std::uint32_t id, std::string name, double mass, std::uint32_t precursor,
                         std::int8_t charge) {
      const std::uint32_t position =
          writer.add({.id = id,
                      .name = std::move(name),
                      .mw = static_cast<std::uint16_t>(mass),
                      .precursor_mz = precursor,
                      .trailing_fields = ByteWriter().u8(4).i8(charge).take(),
                      .peak_text = "50.0\t10\n"});
      // Every spectrum gets two exact-mass keys, one at its mass with rank 0 and one 2 higher with
      // rank 2. Heptane is therefore also found at 102.125, but only when rank 2 is asked for.
      for (const std::uint8_t rank : {std::uint8_t{0}, std::uint8_t{2}}) {
        writer.add_key(FileKind::ExactMassIndex,
                       ExactMassKey{dbl_to_packed_f32(mass + rank), rank}.encode(), position);
      }
    };
    // The first two precursors are stored in packed form and the last two as hundredths, so 10113
    // is 101.13. A search has to understand both.
    add(1, "Heptane", 100.125, dbl_to_packed_f32(101.132), 1);
    add(2, "2-Hexanone", 100.089, dbl_to_packed_f32(101.134), -1);
    add(3, "1-Hexanol", 102.104, 10113, 1);
    add(4, "Heavy", 356.5, 35750, 1);
    return writer.finish();
  }

  // Must stay ahead of host, whose initializer calls write and needs the folder to exist.
  test::TempFolder folder;
  test::Host host{std::vector{write()}};
};

TEST_F(RangeSearch, FindsWhatLiesInTheWindow) {
  // 65636 is 65536 + 100 and would find weight 100 if it were cut to 16 bits. With "i 2" the
  // window 102.07 to 102.13 meets the shifted masses 102.089 and 102.125, hence the order 2, 1. A
  // tolerance of 1 around 101.132 leaves out both 101.134 and 101.13.
  const struct {
    std::uint32_t code;
    std::string_view text;
    Listed expected;
  } cases[] = {
      {RADIDA_FIND_BY_WEIGHT, "356, 100-102", {0, {1, 2, 3, 4}}},
      {RADIDA_FIND_BY_WEIGHT, "65636, 400-2000000000", {0}},
      {RADIDA_FIND_BY_WEIGHT, "heavy", {1}},
      {RADIDA_FIND_BY_EXACT_MASS, "m 100.125 a 0", {0, {1}}},
      {RADIDA_FIND_BY_EXACT_MASS, "m 102.1 a 30", {0, {3}}},
      {RADIDA_FIND_BY_EXACT_MASS, "m 102.1 a 30 i 2", {0, {2, 1}}},
      {RADIDA_FIND_BY_EXACT_MASS, "m 102.1 a 30 i 17", {1}},
      {RADIDA_FIND_BY_EXACT_MASS, "m 0.5 a 0", {17}},
      {RADIDA_FIND_BY_PRECURSOR, "m 101.132 a 5", {0, {1, 2, 3}}},
      {RADIDA_FIND_BY_PRECURSOR, "m 101.132 a 1", {0, {1}}},
      {RADIDA_FIND_BY_PRECURSOR, "m 101.132 a 5 p -", {0, {2}}},
  };
  for (const auto& [code, text, expected] : cases) {
    EXPECT_EQ(list_ids(host, text, code), expected) << text;
  }
  // Two spectra weigh 100 and there is room for two, yet the weight search reports -305. The
  // precursor search fills its one place and reports 0.
  EXPECT_EQ(list_ids(host, "100", RADIDA_FIND_BY_WEIGHT, 2), (Listed{-305, {1, 2}}));
  EXPECT_EQ(list_ids(host, "m 101.132 a 5", RADIDA_FIND_BY_PRECURSOR, 1), (Listed{0, {1}}));
}

TEST_F(RangeSearch, AppliesANameExpressionToEveryWeight) {
  radida_constraints constraints = test::open_constraints();
  // A limit of 2 would rule out all four spectra; the hits show that the weights in the text
  // decide instead. HEX and ANO both occur in 2-Hexanone and 1-Hexanol.
  constraints.max_mw = 2;
  copy_bounded(constraints.name, "HEX && ANO");
  radida_request request = host.request("100-356");
  request.constraints = &constraints;
  EXPECT_EQ(list_ids(host, request, RADIDA_FIND_BY_WEIGHT), (Listed{0, {2, 3}}));
}

TEST_F(RangeSearch, KeepsWhatItHasFoundWhenCancelled) {
  // Static because a lambda that captures nothing is needed to convert to a plain function
  // pointer.
  static std::string last_text;
  radida_request request = host.request("100-102, 356");
  request.progress_callback = [](radida_progress* message) {
    if (message->type == RADIDA_PROGRESS_TEXT) last_text = message->body.text;
    // Of the weights 100, 101, 102 and 356 the last is not reached. Cancelling still gives 0 and
    // the hits so far.
    message->answer = message->percent >= 75 ? 1 : 0;
  };
  EXPECT_EQ(list_ids(host, request, RADIDA_FIND_BY_WEIGHT), (Listed{0, {1, 2, 3}}));
  EXPECT_EQ(last_text, "Search canceled.");
}

TEST(PeakMassKeys, RoundUpOnlyWhatDoesNotFit) {
  // 100 is 0x74800000, and one key there is 2^-21.
  radida_request request{.text = "m 100.5 a 500"};
  ASSERT_EQ(newsearch(&request, RADIDA_PEAK_MASS_KEYS), 0);
  EXPECT_EQ(+request.key_request.key_low, 0x74800000U);
  EXPECT_EQ(+request.key_request.key_high, 0x74A00000U);

  // The excess of 0.0000001 is less than one key, about 0.00000048, so the upper key moves up by
  // one.
  copy_bounded(request.text, "m 100.0000001 r 2");
  ASSERT_EQ(newsearch(&request, RADIDA_PEAK_MASS_KEYS), 0);
  EXPECT_EQ(+request.key_request.key_low, 0U);
  EXPECT_EQ(+request.key_request.key_high, 0x74800001U);
  EXPECT_EQ(+request.key_request.key_single, 0x48000000U);
}

}  // namespace
}  // namespace radida
