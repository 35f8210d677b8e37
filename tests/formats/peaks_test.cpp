// Normalising nominal peaks and accurate-peak texts, and converting one to the other.
#include <gtest/gtest.h>

#include <cstring>

#include "base/bytes.h"
#include "formats/peak_conversion.h"
#include "formats/peaks/peak_text_builder.h"
#include "support/host.h"
#include "support/spectrum_content.h"

namespace radida::formats {
namespace {

using namespace test;

constexpr Normalization kLargest{PeakMerge::KeepLargest};
constexpr Normalization kSum{PeakMerge::Sum};

// The pairs come in by value because normalizing changes them in place, so the callers' lists stay
// as they were for the next rules.
PeakList normalized(std::vector<PeakPair> pairs, const Normalization& rules) {
  OwnedSpectrum record;
  normalize_peak_list(pairs, rules);
  store_peaks(*record, pairs);
  return peak_list_of(*record);
}

TEST(NominalPeaks, AreMergedScaledAndSorted) {
  // Merging comes before scaling: for m/z 101, 10 / 80 * 999 rounds to 125 with the larger
  // duplicate and 10 / 130 * 999 to 77 with the sum. KeepLargest drops a peak that rounds to 0,
  // while Sum lifts it to 1. The threshold is a share of the largest peak, so 4 of 100 falls below
  // 0.05 and 5 stays. A peak at m/z 0 is dropped but still sets the scale, which leaves 41 at 500.
  // A sum beyond the range of float must still give 999.
  const struct {
    std::vector<PeakPair> measured;
    Normalization rules;
    PeakList expected;
  } cases[] = {
      {{{101, 10}, {100, 50}, {100, 80}}, kLargest, {{100, 999}, {101, 125}}},
      {{{101, 10}, {100, 50}, {100, 80}}, kSum, {{100, 999}, {101, 77}}},
      {{{1, 0.4F}, {2, 1000}, {3, -5}}, kLargest, {{2, 999}}},
      {{{1, 0.4F}, {2, 1000}, {3, -5}}, kSum, {{1, 1}, {2, 999}}},
      {{{1, 0}, {2, 7}}, {PeakMerge::Sum, ZeroPeaks::Keep}, {{1, 0}, {2, 999}}},
      {{{1, 4}, {2, 100}, {3, 5}}, {.threshold = 0.05F}, {{2, 999}, {3, 50}}},
      {{{0, 1000}, {41, 500}}, kLargest, {{41, 500}}},
      {{{1, 3e38F}, {1, 3e38F}, {2, 1}}, kSum, {{1, 999}, {2, 1}}},
      {{{1, 0}}, kLargest, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(normalized(c.measured, c.rules), c.expected);
}

TEST(NominalPeaks, OfTooManyTheLargestAndThenTheHeaviestStay) {
  // There are 900 peaks for 800 places. The one with 20 stays, and of the 899 equal ones the 799
  // heaviest do, which are those from 900 down to 102.
  std::vector<PeakPair> pairs = {{1, 20}};
  for (std::uint32_t mz = 2; mz <= 900; ++mz) pairs.push_back({mz, 10});
  for (const Normalization& rules : {kLargest, kSum}) {
    const PeakList peaks = normalized(pairs, rules);
    ASSERT_EQ(peaks.size(), 800U);
    EXPECT_EQ(peaks[0], std::pair(1U, 999U));
    EXPECT_EQ(peaks[1], std::pair(102U, 500U));
  }
}

TEST(NominalPeaks, OfAHostAreRoundedDown) {
  OwnedSpectrum record;
  // Here 499.5 becomes 499, where the other normalization gives 500. Of the two peaks at 41 the
  // larger stays; a sum would have given 519.
  set_peak_list(*record, {{43, 1000}, {41, 20}, {41, 500}});
  EXPECT_EQ(scale_sort_peaks(*record), 2);
  EXPECT_EQ(peak_list_of(*record), (PeakList{{41, 499}, {43, 999}}));
  // Both counts lie just outside the allowed range of 0 to 800 and must be refused before any peak
  // is touched.
  for (const int count : {-1, 801}) {
    record->num_peaks = count;
    EXPECT_EQ(scale_sort_peaks(*record), 0);
  }
}

TEST(PeakTexts, AreGroupedUnderTheirLargestMember) {
  OwnedSpectrum record(kAllBuffers);
  PeakTextBuilder builder;
  // The two lightest texts differ by 0.000001 and are joined, with abundance 10 + 30 = 40 and the
  // text and label of the larger. The one at 100.0001 is too far off and scales to 20 / 40 * 999 =
  // 499.50. A peak that shows as 0.00 is kept.
  builder.add("200.5", 0.0001F, "");
  builder.add("100.000001", 10, "a");
  builder.add("100.000002", 30, "b");
  builder.add("100.0001", 20, "");
  // The result is the share of the largest peak left out for lack of room, so 0 means that
  // everything fitted.
  EXPECT_EQ(builder.write_peak_texts(*record, {}), 0.0F);
  EXPECT_EQ(peak_lines_of(*record),
            (Strings{"100.000002\t999.00\tb", "100.0001\t499.50", "200.5\t0.00"}));
}

TEST(PeakTexts, TheMostAbundantThatFitStay) {
  // A line is reckoned at 9 bytes more than its texts, and one byte closes the list.
  for (const OwnedSpectrum::Sizes sizes : {OwnedSpectrum::Sizes{.peak_text = 99, .peak_lines = 2},
                                           {.peak_text = 25, .peak_lines = 9}}) {
    OwnedSpectrum record(sizes);
    PeakTextBuilder builder;
    builder.add("10", 40, "x");
    builder.add("20", 10, "");
    builder.add("30", 80, "y");
    EXPECT_EQ(builder.write_peak_texts(*record, {}), 12.5F);
    EXPECT_EQ(peak_lines_of(*record), (Strings{"10\t499.50\tx", "30\t999.00\ty"}));
  }
}

TEST(PeakTexts, AreNormalizedInPlace) {
  // When the largest abundance is already 999, the numbers keep their written form and only order
  // and spacing change. Otherwise all are scaled and written with two decimals, and 0.005
  // disappears because it would show as 0.00.
  const std::pair<Strings, Strings> cases[] = {
      {{" 50.5 999.0  y1 ", "40.25\t12.5", "60 0", "70", "80 -1"},
       {"40.25\t12.5", "50.5\t999.0\ty1"}},
      {{"50 999", "60 7"}, {"50\t999", "60\t7"}},
      {{"50 1000.0", "60 100", "70 0.005"}, {"50\t999.00", "60\t99.90"}},
  };
  for (const auto& [before, after] : cases) {
    OwnedSpectrum record(kAllBuffers);
    set_peak_lines(*record, before);
    EXPECT_EQ(normalize_peak_texts(*record), Status::Ok);
    EXPECT_EQ(peak_lines_of(*record), after);
  }
}

TEST(PeakTexts, ThatCannotBeNormalizedAreLeftAlone) {
  OwnedSpectrum record(kAllBuffers);
  set_peak_lines(*record, {"50 1"});
  for (const int count : {0, -1, -2}) {
    record->peak_lines_count = count;
    EXPECT_EQ(normalize_peak_texts(*record), Status::MissingInput);
    EXPECT_EQ(+record->peak_lines_count, count);
    EXPECT_STREQ(record->peak_text, "50 1");
  }
  record->peak_lines_count = 1;
  // The copy shares the buffers of the record, so only its own pointer is cleared and the record
  // can still be used below.
  SpectrumRecord without_buffer = *record;
  without_buffer.peak_text = nullptr;
  EXPECT_EQ(normalize_peak_texts(without_buffer), Status::Failed);
  // The first byte alone marks the text as packed, a form that this function does not accept.
  record->peak_text[0] = RADIDA_PEAKS_PACKED;
  EXPECT_EQ(normalize_peak_texts(*record), Status::MissingInput);
}

TEST(PeaksFromTexts, DropBadLinesAndKeepTheGoodOnes) {
  OwnedSpectrum record(kAllBuffers);
  // The line without a number, the m/z that rounds to 0 and the one out of range are removed from
  // the texts as well. 40.6 and 41.2 both become 41 and add up to 40, half of the largest, while
  // their texts stay apart and unscaled.
  set_peak_lines(*record, {"x", "0.2\t5", "40.6\t10", "1e99\t1", "41.2\t30", "50\t80"});
  EXPECT_EQ(peak_texts_to_peaks(*record, kSum), 2);
  EXPECT_EQ(peak_list_of(*record), (PeakList{{41, 500}, {50, 999}}));
  EXPECT_EQ(peak_lines_of(*record), (Strings{"40.6\t10", "41.2\t30", "50\t80"}));

  // A lone 0 is the placeholder of an empty spectrum and yields one peak at 0, not a count of
  // none.
  set_peak_lines(*record, {"0"});
  EXPECT_EQ(peak_texts_to_peaks(*record, kSum), 1);
  EXPECT_EQ(peak_list_of(*record), (PeakList{{0, 0}}));
}

TEST(PeaksFromTexts, ReadThePackedForm) {
  OwnedSpectrum record(kAllBuffers);
  ByteWriter block;  // (2^-8, 1), (100, 2), (500, 4)
  block.u16(1).zeros(4).u32(0).u16(0x6000).u32(0x74800000).u16(0x7000).u32(0x87A00000).u16(0x8000);
  std::memcpy(record->peak_text, block.view().data(), block.size());
  record->peak_lines_count = 3;
  // The first m/z, 2^-8, rounds to 0 and is dropped. The second round reads what the first one
  // left, so the shortened block must still be valid packed data with its count lowered to 2.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(peak_texts_to_peaks(*record, kLargest), 2);
    EXPECT_EQ(peak_list_of(*record), (PeakList{{100, 500}, {500, 999}}));
    EXPECT_EQ(+record->peak_lines_count, 2);
  }
}

}  // namespace
}  // namespace radida::formats
