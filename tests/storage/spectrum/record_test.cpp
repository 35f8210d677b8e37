// The spectrum record's ID, and what clearing keeps.
#include "storage/spectrum/record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace radida {
namespace {

// For Main the ID is 2 << 16 | 1 = 0x20001. The 7 in the upper half of id_low is ignored for each
// kind, and the other two kinds ignore id_high as well.
TEST(SpectrumRecord, HasAHighIdHalfOnlyInWideLibraries) {
  OwnedSpectrum record;
  record->id_low = 0x70001;
  record->id_high = 2;
  EXPECT_EQ(spectrum_record_id(*record, LibraryKind::Main), 0x20001U);
  EXPECT_EQ(spectrum_record_id(*record, LibraryKind::User), 1U);
  EXPECT_EQ(spectrum_record_id(*record, LibraryKind::None), 1U);
}

TEST(SpectrumRecord, ClearingKeepsFourOfTheFiveBuffers) {
  OwnedSpectrum record({.tags = 8,
                        .peak_text = 4,
                        .peak_lines = 2,
                        .references = 4,
                        .ridata = 4,
                        .status_texts = 4});
  // The copy is shallow, so the memcmp below also proves that the kept buffers have the same
  // addresses and sizes as before. Only what clearing may change is altered here; the two counts
  // are set in both records because they must survive.
  SpectrumRecord expected = *record;
  expected.references = nullptr;
  expected.references_size = 0;
  expected.ridata_count = record->ridata_count = 3;
  expected.status_count = record->status_count = 2;
  record->tags[7] = record->ridata[0] = record->compound_hash[41] = 'x';
  record->tags_count = record->peak_lines_count = record->same_cas_count = 1;

  clear_spectrum_record(*record);
  EXPECT_EQ(std::memcmp(record.get(), &expected, sizeof expected), 0);
  // Tags keep their buffer but lose its content up to the last byte, while ridata keeps its
  // content too.
  EXPECT_EQ(record->tags[7], '\0');
  EXPECT_EQ(record->ridata[0], 'x');
}

}  // namespace
}  // namespace radida
