// The view of a record's accurate peaks.
#include "storage/spectrum/peak_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "base/bytes.h"

namespace radida {
namespace {

TEST(PeakLine, IsTakenApart) {
  // The text keeps the trailing zero that the number loses, and the annotation keeps its inner
  // blank but not the one at the end.
  const PeakLine full = parse_peak_line(" 100.0510\t9.5e1\ty3-18 b2 ").value();
  EXPECT_EQ(full.mz, 100.051);
  EXPECT_EQ(full.mz_text, "100.0510");
  EXPECT_EQ(full.intensity, 95.0);
  EXPECT_EQ(full.annotation, "y3-18 b2");
  EXPECT_TRUE(full.has_tab);
  EXPECT_FALSE(parse_peak_line("41 7").value().has_tab);
  EXPECT_EQ(parse_peak_line("41").value().intensity_text, "");
  EXPECT_FALSE(parse_peak_line("nan\t5"));
}

TEST(AccuratePeaks, LinesStayWithinTheirBuffers) {
  // The first line takes 7 bytes with its NUL and the second exactly the other 8, so only the
  // buffer's size can end the second line.
  OwnedSpectrum record({.peak_text = 15, .peak_lines = 2});
  std::memcpy(record->peak_text,
              "41\t5\tb\0"
              "42.5\t999",
              15);  // no NUL at the end
  record->peak_lines[0] = record->peak_text;
  record->peak_lines[1] = record->peak_text + 7;
  // A count of 9 is cut to the two line pointers there are. ~5 is -6 and still gives two lines,
  // whereas -1, which is ~0, gives none.
  for (const int count : {2, 9, ~5}) {
    record->peak_lines_count = count;
    const AccuratePeaks peaks(*record);
    ASSERT_EQ(peaks.size(), 2U);
    EXPECT_EQ(peaks.line(1), "42.5\t999");
    EXPECT_EQ(peaks.peak(1).value().intensity, 999.0);
    EXPECT_EQ(text_of(std::as_bytes(peaks.intensity_field(0))), "5");
  }
  record->peak_lines_count = -1;
  EXPECT_EQ(AccuratePeaks(*record).form(), PeakForm::None);
}

TEST(AccuratePeaks, BinaryFormsAreNeverText) {
  // The count of 9 is too high on purpose: the size of a binary form must come from the length of
  // the block.
  const auto record_of = [](ByteView block) {
    OwnedSpectrum record({.peak_text = block.size(), .peak_lines = 9});
    std::memcpy(record->peak_text, block.data(), block.size());
    record->peak_lines_count = 9;
    return record;
  };
  // Six bytes of header and six of peak are followed by five more, one too few for a second peak.
  const OwnedSpectrum packed =
      record_of(ByteWriter().u16(1).zeros(4).u32(0x74800000).u16(0x7000).zeros(5).view());
  ASSERT_EQ(AccuratePeaks(*packed).size(), 1U);
  EXPECT_EQ(AccuratePeaks(*packed).peak(0).value().mz, 100.0);
  EXPECT_EQ(AccuratePeaks(*packed).peak(0).value().intensity, 2.0);
  EXPECT_EQ(AccuratePeaks(*packed).line(0), "");

  // Each peak here is a double and a float, 12 bytes. The one with a NaN still counts in size(),
  // but peak() returns nothing for it.
  ByteWriter block;
  block.u16(5).zeros(10).write(77.25).write(3.5F);
  block.write(std::numeric_limits<double>::quiet_NaN()).write(1.0F);
  const OwnedSpectrum wide = record_of(block.view());
  ASSERT_EQ(AccuratePeaks(*wide).size(), 2U);
  EXPECT_EQ(AccuratePeaks(*wide).peak(0).value().intensity, 3.5);
  EXPECT_FALSE(AccuratePeaks(*wide).peak(1));
}

}  // namespace
}  // namespace radida
