// Bins, tolerance windows and the common start of two spectra.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "msms/spectra/binned_spectrum.h"
#include "msms/spectra/low_limit.h"

namespace radida::msms {
namespace {

// Follows m/z values through the bins: a tolerance gives the bin width, an axis turns an m/z into
// a position and a bin number and back, and a spectrum gathers its peaks by that number. The last
// test chooses where two spectra begin to be compared. Tolerances are in hundredths, of an m/z
// unit or, with true, of a ppm, so {50} is 0.5 and {1000, true} is 10 ppm.
TEST(BinScale, DividesTheToleranceIntoBinsOfBoundedWidth) {
  // The 0.5 of {50} is cut into 8 bins of 0.0625, and the 20 of {2000} into 200 of 0.1, each with
  // a small excess. Zero, negative and NaN tolerances share one scale.
  const struct {
    Tolerance tolerance;
    double bins;
    double step;
  } cases[] = {
      {{50}, 8, 0.06250188127160072},
      {{0}, 2, 3.732740879058838e-05},
      {{-3}, 2, 3.732740879058838e-05},
      {{std::numeric_limits<float>::quiet_NaN()}, 2, 3.732740879058838e-05},
      {{2000}, 200, (20 + 1.5050172805786133e-05) / 200},
      {{1000, true}, 8, 1.2504640679447104e-06},
  };
  for (const auto& [tolerance, bins, step] : cases) {
    const BinScale scale = BinScale::of(tolerance);
    EXPECT_EQ(scale.bins_per_window, bins) << tolerance.hundredths;
    EXPECT_DOUBLE_EQ(scale.step, step) << tolerance.hundredths;
  }
  // An infinite tolerance leaves no usable m/z, which the negative limit expresses.
  EXPECT_LT(BinScale::of({std::numeric_limits<float>::infinity()}).highest_usable_mz(), 0.0);
}

TEST(BinAxis, NumbersABinByTheFloorOfItsPositionWithinThirtyTwoBits) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // Where truncating stops standing in for the floor, and a whole position.
  constexpr double kEdge = 2147483648.0;
  constexpr double kPositions[] = {-kEdge - 1, -kEdge, -kEdge + 0.5, kEdge - 0.5, kEdge, 422.0};
  const BinAxis axes[] = {BinAxis({1}), BinAxis({1000, true}), *BinAxis::mixed({1})};
  for (const BinAxis& axis : axes) {
    // Below 1, logarithmic positions are negative; at 0, and on the linear axis at 4e7 and at
    // -1e300, beyond 32 bits.
    std::vector<double> mzs = {kNan, kInfinity, 0.0,    1e-300, 0.3,   0.9999999, 1.0,
                               -0.3, 422.3,     1000.0, 4e7,    1e300, -1e300};
    for (const double position : kPositions) {
      const double mz = axis.mz_at(position);
      // The m/z of an edge is rounded, so its nearest neighbours on both sides are tried as well.
      mzs.insert(mzs.end(), {std::nextafter(mz, -kInfinity), mz, std::nextafter(mz, kInfinity)});
    }
    for (const double mz : mzs) {
      const double position = axis.position(mz);
      EXPECT_EQ(axis.bin(mz), saturate<std::int32_t>(std::floor(position))) << mz;
    }
    for (double mz = 0.05; mz < 2000.0; mz *= 1.0001) {
      ASSERT_EQ(axis.bin(mz), static_cast<BinNumber>(std::floor(axis.position(mz)))) << mz;
    }
  }
}

TEST(BinAxis, WindowsSpanTheToleranceAndStopAtOne) {
  const MzWindow ppm = BinAxis({2000, true}).window(500.0);
  EXPECT_NEAR(ppm.low, 499.99, 1e-5);
  EXPECT_NEAR(ppm.high, 500.01, 1e-5);
  // 1.2 - 0.5 would be 0.7, which is held at 1.
  EXPECT_EQ(BinAxis({50}).window(1.2).low, 1.0);
}

TEST(BinAxis, MixedBinsAreCoarseUntilTheToleranceOvertakesThem) {
  // The coarse window is 0.45 itself, so a tolerance that wide leaves nothing to mix.
  EXPECT_FALSE(BinAxis::mixed({45}));
  EXPECT_NEAR(BinAxis::mixed({1})->window(3000.0).high, 3000.45, 1e-4);
  EXPECT_NEAR(BinAxis::mixed({1000, true})->window(3000.0).high, 3000.45, 1e-4);

  // 2,000 ppm has 15 bins to the window, as wide as the coarse ones at m/z 422.3.
  const BinAxis axis = *BinAxis::mixed({200000, true});
  // At 100, 2,000 ppm is only 0.2 and the coarse 0.45 holds; at 1000 it is 2.0 and has taken over.
  EXPECT_NEAR(axis.window(100.0).high, 100.45, 1e-4);
  EXPECT_NEAR(axis.window(1000.0).high, 1002.0, 1e-4);
  for (const double mz : {100.0, 422.2, 422.4, 3000.0}) {
    EXPECT_NEAR(axis.mz_at(axis.position(mz)), mz, 1e-9);
    EXPECT_EQ(axis.bin(axis.centre(axis.bin(mz))), axis.bin(mz));
  }
  // The seam is at bin 7507.5: 4.5 of 8 bins are left of one window, and 10.5 of 15 of the other.
  EXPECT_EQ(axis.bin_window(7504).low, 7496);
  // From 7504, 3.5 of the 8 bins are used up before the seam. The 4.5 left become 4.5 / 8 * 15 =
  // 8.4 bins beyond it, which ends at 7515.9.
  EXPECT_EQ(axis.bin_window(7504).high, 7516);
  // The other way, 10.5 / 15 * 8 = 5.6 bins are left below the seam, which ends at 7501.9.
  EXPECT_EQ(axis.bin_window(7512).low, 7502);
  EXPECT_EQ(axis.bin_window(7512).high, 7527);
}

TEST(BinnedSpectrum, SumsThePeaksOfABinAndRemembersTheStrongest) {
  BinnedSpectrum spectrum(BinAxis({50}));
  spectrum.add(100.01, 5);
  spectrum.add(100.02, 20);
  spectrum.add(100.03, 11);
  spectrum.add(200.0, 1);
  ASSERT_EQ(spectrum.bins().size(), 2U);
  EXPECT_EQ(spectrum.bins()[0].intensity, 36);
  EXPECT_EQ(spectrum.bins()[0].strongest_peak, 1U);
  // The first bin begins at 100.003.
  EXPECT_EQ(spectrum.find_bins_in_range({100.0, 100.01}).size(), 1U);
  // A bin is found by where it begins, not by its peaks, so those at 100.02 and 100.03 do not
  // count.
  EXPECT_TRUE(spectrum.find_bins_in_range({100.01, 150.0}).empty());
}

TEST(BinnedSpectrum, FindsTheFirstBinOfANumberFromAnyStart) {
  BinnedSpectrum spectrum(BinAxis({50}));
  for (const double mz : {100.0, 100.004, 100.02, 100.5, 101.0, 101.0009, 250.0}) {
    spectrum.add(mz, 1.0);
  }
  const std::span<const Bin> bins = spectrum.bins();
  for (std::size_t start = 0; start <= bins.size(); ++start) {
    const std::span<const Bin> rest = bins.subspan(start);
    for (BinNumber number = bins.front().number - 2; number <= bins.back().number + 2; ++number) {
      // The index counts from the first of all bins, not from start; for a number that lies before
      // start, it is start itself.
      const auto expected = static_cast<std::size_t>(
          std::ranges::lower_bound(rest, number, {}, &Bin::number) - bins.begin());
      ASSERT_EQ(spectrum.first_with_number(number, start), expected) << number << " " << start;
    }
  }
}

TEST(CommonLowMz, FollowsTheOptionsSign) {
  // With 50, the query's start of 80 does not count and the library's 60 is taken. With 0, the
  // higher start wins, 80 of 60 and 80. Then -70 holds that at 70, -50 gives 60, where the query
  // starts, and -90 changes nothing. Starts of 80.0 and 80.2 lie within the tolerance of 0.3, so
  // the lower is taken.
  const struct {
    double option, query, library, library_in_range, expected;
  } cases[] = {
      {50, 80, 60, 60, 60},        {0, 80, 60, 90, 80},       {0, 60, 80, 80, 80},
      {0, 80.0, 80.2, 80.2, 80.0},  // one peak, which both must keep
      {0, 80.2, 80.0, 80.0, 80.0}, {0, 80.2, 60, 80.1, 80.1}, {-70, 60, 80, 80, 70},
      {-50, 60, 80, 80, 60},       {-90, 60, 80, 80, 80},     {-90, 80.0, 80.2, 80.2, 80.0},
  };
  const auto limit = [](double mz) { return Limit{mz, std::lround(mz)}; };
  for (const auto& c : cases) {
    const Limit low = common_low_mz(
        limit(c.option), {limit(c.query), limit(c.library), c.library_in_range}, BinAxis({30}));
    EXPECT_NEAR(low.exact, c.expected, 1e-9) << c.option << ' ' << c.query << ' ' << c.library;
    EXPECT_EQ(low.whole, std::lround(c.expected));
  }
}

}  // namespace
}  // namespace radida::msms
