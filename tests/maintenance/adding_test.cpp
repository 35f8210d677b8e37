// Adding spectra to a user library: what is stored, under which keys, and what is refused.
#include "maintenance/edited_library.h"
#include "storage/library/keys/index_keys.h"
#include "storage/spectrum/names/name_hash.h"
#include "storage/spectrum/stored_number.h"

namespace radida::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using testing::Pair;
using testing::SizeIs;

using Adding = EditedLibrary;

TEST_F(Adding, ARichSpectrumReadsBackWhole) {
  OwnedSpectrum added = rich_spectrum();
  added->source = 0x88;
  ASSERT_EQ(add(*added), RADIDA_OK);
  EXPECT_EQ(+added->id_low, 1U);
  EXPECT_EQ(+added->source, 0x82);
  EXPECT_EQ(+added->locator.file_kind, 8);
  const Features kept_up = host.libraries().features_of(0);
  reopen();
  EXPECT_EQ(kept_up.bits(), host.libraries().features_of(0).bits());

  const OwnedSpectrum stored = read(1);
  EXPECT_EQ(+stored->locator.position, +added->locator.position);
  EXPECT_STREQ(stored->name, "Caffeine");
  EXPECT_STREQ(stored->comment, "From coffee");
  EXPECT_EQ(+stored->mw, 194U);
  EXPECT_NEAR(packed_f32_to_dbl(stored->exact_mass), 194.08038, 1e-5);
  EXPECT_NEAR(stored_value_to_dbl(stored->precursor_mz), 195.0877, 1e-5);
  EXPECT_EQ(+stored->precursor_type, 0x2003);
  EXPECT_EQ(+stored->charge, 1);
  EXPECT_EQ(+stored->compound_id, 77U);
  EXPECT_EQ(stored->compound_hash, kCaffeineKey);
  EXPECT_EQ(stored->ri.values[0] & 0x3FFF, 1835U);
  EXPECT_THAT(strings_of(tags_of(*stored)),
              testing::IsSupersetOf({"1,3,7-Trimethylxanthine", "$:03[M+H]+", "$:32Checked"}));
  EXPECT_THAT(strings_of(ridata_of(*stored)), ElementsAre("01Column A", "note"));
  EXPECT_THAT(strings_of(status_texts_of(*stored)), ElementsAre("Checked"));
  ASSERT_EQ(+stored->peak_lines_count, 3);
  EXPECT_STREQ(stored->peak_lines[1], "138.0662\t999");
}

}  // namespace
}  // namespace radida::test
