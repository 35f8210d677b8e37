// Which peaks are matched: greedily, by dynamic programming, and within the search's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <iterator>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <span>
#include <tuple>

#include "msms/fixtures.h"
#include "msms/matching/fragment_reach.h"
#include "msms/matching/mz_cells.h"
#include "msms/matching/shifted_peaks.h"
#include "msms/spectra/bin_axis.h"
#include "msms/spectra/library_peaks.h"
#include "msms/spectra/precursor.h"
#include "storage/spectrum/stored_number.h"

namespace radida::test {
namespace {

using std::sqrt;

/// Without noise peaks this is the plain cosine.
double cosine_of(const Msms& query, const Msms& library, const SearchOptions& options) {
  return match(query, library, options).primary.noise_corrected;
}

TEST(Matching, ReachesAsFarAsTheTolerance) {
  const struct {
    Tolerance tolerance;
    double within;
    double beyond;
  } cases[] = {{{1}, 0.01, 0.0115}, {{2000, true}, 0.008, 0.0092}};
  for (const auto& [tolerance, within, beyond] : cases) {
    for (SearchOptions options : {plain_options(), with_alignment(plain_options())}) {
      options.msms.product_tolerance = tolerance;
      for (const double offset : {within, -within, beyond, -beyond}) {
        const Msms library{{{50, 10}, {400 + offset, 999}}};
        EXPECT_EQ(match({{{50, 10}, {400, 999}}}, library, options).primary.matched_peaks,
                  std::abs(offset) == within ? 2U : 1U)
            << offset;
      }
    }
  }
}

TEST(Matching, GreedilyPrefersTheNearestThenTheStrongest) {
  const msms::BinAxis axis({1});
  const auto at = [&](int bin) { return axis.centre(80000 + bin); };
  const auto cosine_with = [](std::vector<Peak> query, std::vector<Peak> library) {
    return cosine_of({std::move(query)}, {std::move(library)}, plain_options());
  };
  EXPECT_NEAR(cosine_with({{at(-1), 100}, {at(2), 900}}, {{at(0), 400}}), cosine(200, 1000, 400),
              1e-9);
  EXPECT_NEAR(cosine_with({{at(-2), 900}, {at(2), 100}}, {{at(0), 400}}), cosine(600, 1000, 400),
              1e-9);
  EXPECT_NEAR(cosine_with({{at(0), 400}}, {{at(-2), 100}, {at(2), 900}}), cosine(600, 400, 1000),
              1e-9);
  // Of equals the upper bin is taken, which leaves the other peak without one.
  EXPECT_NEAR(cosine_with({{at(-2), 100}, {at(2), 100}}, {{at(0), 400}, {at(9), 100}}),
              cosine(200, 200, 500), 1e-9);
  // A peak that finds its nearest bin taken goes on to the next.
  EXPECT_NEAR(cosine_with({{at(0), 100}, {at(6), 400}}, {{at(0), 900}, {at(1), 100}}),
              cosine(500, 500, 1000), 1e-9);
}

constexpr double kTolerance = 0.0101;

/// The best sum over all ways to give each bin a run of the peaks, in order.
double best_alignment(std::span<const Peak> bins, std::span<const Peak> peaks) {
  if (bins.empty() || peaks.empty()) return 0.0;
  double best =
      std::max(best_alignment(bins.subspan(1), peaks), best_alignment(bins, peaks.subspan(1)));
  double run = 0.0;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    if (std::abs(peaks[i].mz - bins[0].mz) > kTolerance || peaks[i].mz - peaks[0].mz > kTolerance)
      break;
    run += peaks[i].intensity;
    best = std::max(best, sqrt(bins[0].intensity * run) +
                              best_alignment(bins.subspan(1), peaks.subspan(i + 1)));
  }
  return best;
}

std::ptrdiff_t most_rivals(const Msms& query, const Msms& library) {
  std::ptrdiff_t most = 0;
  for (const Peak& bin : query.peaks) {
    most = std::max(most, std::ranges::count_if(library.peaks, [&](const Peak& peak) {
                      return std::abs(peak.mz - bin.mz) <= kTolerance;
                    }));
  }
  return most;
}

TEST(Matching, ByDynamicProgrammingEqualsBruteForce) {
  const msms::BinAxis axis({1});
  std::mt19937 random(1);
  const auto spectrum = [&](double& total) {
    Msms made{{{50, 100}}};
    total = 100;
    for (int bin = 80000, left = 1 + static_cast<int>(random() % 5); left > 0; --left) {
      bin += 3 * (1 + static_cast<int>(random() % 3));
      made.peaks.push_back({axis.centre(bin), 10.0 + static_cast<double>(random() % 990)});
      total += made.peaks.back().intensity;
    }
    return made;
  };
  int compared = 0;
  for (int trial = 0; trial < 1000; ++trial) {
    double query_total = 0.0;
    double library_total = 0.0;
    const Msms query = spectrum(query_total);
    const Msms library = spectrum(library_total);
    const double found = cosine_of(query, library, with_alignment(plain_options()));
    const double best =
        cosine(best_alignment(query.peaks, library.peaks), query_total, library_total);
    ASSERT_LE(found, best + 1e-9) << "trial " << trial;
    // Only one run is remembered for each bin, so a third rival for it can come too late.
    if (most_rivals(query, library) > 2) continue;
    ASSERT_NEAR(found, best, 1e-9) << "trial " << trial;
    ++compared;
  }
  EXPECT_GT(compared, 300);
}

TEST(Matching, LeavesOutWhatTheLimitsExclude) {
  const Msms query{{{60, 400}, {100, 100}, {200, 9}, {300, 900}, {500, 400}}, 500};
  const Msms library{{{100, 100}, {200, 4}, {300, 900}, {400, 25}, {500.2, 100}}, 500.2};
  const auto expect_cosine = [&](const SearchOptions& options, double expected) {
    EXPECT_NEAR(cosine_of(query, library, options), expected, 1e-9);
    EXPECT_NEAR(match_mzbin(query, library, options, MzbinLayout::Plain).primary.noise_corrected,
                expected, 1e-9);
  };
  SearchOptions options = plain_options();
  expect_cosine(options, cosine(1006, 1809, 1129));
  options.min_mz = {0};
  expect_cosine(options, cosine(1006, 1409, 1129));
  options.min_mz = {150};
  expect_cosine(options, cosine(906, 1309, 1029));
  options = plain_options();
  options.max_mz = {350};
  expect_cosine(options, cosine(1006, 1409, 1004));
  options = plain_options();
  options.min_abundance = {10};
  expect_cosine(options, cosine(1000, 1800, 1125));
  options.min_abundance = {50};
  options.relative_floor = true;
  expect_cosine(options, cosine(1000, 1809, 1125));

  options = plain_options();
  options.msms.exclude_precursor = true;
  expect_cosine(options, cosine(1006, 1409, 1129));
  options.msms.exclusion_width = Tolerance{30};
  expect_cosine(options, cosine(1006, 1409, 1029));
  options.msms.exclusion_width = Tolerance{500, true};
  options.msms.any_precursor = true;
  expect_cosine(options, cosine(1006, 1409, 1029));

  // Peak lines end the range at the first one above it: 300 comes after 400 and is left out
  // too, though it lies within the range.
  OwnedSpectrum unsorted = library.record();
  std::swap(unsorted->peak_lines[1], unsorted->peak_lines[3]);
  options = plain_options();
  options.max_mz = {350};
  msms::Matcher matcher(*query.record(), options);
  EXPECT_NEAR(matcher.match(*unsorted).primary.noise_corrected, cosine(100, 1409, 100), 1e-9);
}

/// A second pass also takes the peak lines outside the range, which its shift may move onto a query
/// peak: those before the range, and all from the first line above it on, whatever their m/z. The
/// first pass leaves them out.
TEST(Matching, ShiftsTheLinesOutsideTheRangeInTheSecondPass) {
  const Msms query{{{100, 999}, {200, 500}, {300, 700}}, 500};
  SearchOptions first = plain_options();
  first.min_mz = {95};
  first.max_mz = {350};
  const SearchOptions second = with_second_pass(first);
  const auto score = [&](const Msms& library, const SearchOptions& options) {
    return match(query, library, options).primary.score;
  };
  // Each library spectrum, and the same without the line outside the range: up by 10, 90 moves
  // from below the range onto 100; down by 100, 400 moves from above it onto 300, and 300, which
  // comes after 400 and so lies outside the range too, onto 200.
  const std::pair<Msms, Msms> kCases[] = {
      {{{{90, 500}, {200, 500}}, 490}, {{{200, 500}}, 490}},
      {{{{100, 500}, {400, 500}}, 600}, {{{100, 500}}, 600}},
      {{{{100, 500}, {400, 500}, {300, 500}}, 600}, {{{100, 500}, {400, 500}}, 600}},
  };
  for (const auto& [with, without] : kCases) {
    SCOPED_TRACE(with.peaks.back().mz);
    EXPECT_EQ(score(with, first), score(without, first));
    EXPECT_GT(score(with, second), score(without, second) + 1.0);
    // The second pass's unshifted match leaves them out as the first pass does.
    EXPECT_EQ(match(query, with, second).unshifted.score,
              match(query, without, second).unshifted.score);
  }
}

TEST(Matching, PrefilterRejectsSpectraWithLittleInCommon) {
  // The last library peak's upper flank is not counted: the squared cosine is 150² / (2000 x 200).
  const Msms query{{{100, 900}, {200, 100}}};
  const Msms library{{{200, 100}}};
  SearchOptions options = plain_options();
  for (const auto& [code, passes] :
       {std::pair{0, false}, {1, true}, {2, true}, {3, false}, {200, false}}) {
    options.msms.prefilter_code = static_cast<std::uint8_t>(code);
    EXPECT_EQ(match(query, library, options).matched(), passes) << code;
    EXPECT_EQ(match_mzbin(query, library, options).matched(), passes) << code;
  }
}

TEST(Matching, WidensTheToleranceForLowResolutionLibraries) {
  msms::Matcher matcher(*Msms{{{100, 999}}}.record(), plain_options());
  OwnedSpectrum library = Msms{{{100.3, 999}}}.record();
  EXPECT_TRUE(matcher.match(*library, nullptr, msms::Binning::Mixed).matched());
  EXPECT_FALSE(matcher.match(*library, nullptr, msms::Binning::Exact).matched());
}

TEST(Matching, TakesPeaksInEveryForm) {
  const Msms spectrum{{{100, 400}, {200, 900}}};
  const Msms other{{{100, 100}, {200, 900}}};
  const double expected = cosine(1100, 1300, 1000);
  const auto cosine_between = [](OwnedSpectrum& query, OwnedSpectrum& library) {
    return msms::Matcher(*query, plain_options()).match(*library).primary.noise_corrected;
  };
  OwnedSpectrum query = spectrum.record();
  OwnedSpectrum library = other.record();
  std::swap(query->peak_lines[0], query->peak_lines[1]);
  EXPECT_NEAR(cosine_between(query, library), expected, 1e-9);

  ByteWriter binary;
  binary.u16(RADIDA_PEAKS_DOUBLE).zeros(10).write(100.0).write(400.0F).write(200.0).write(900.0F);
  std::memcpy(query->peak_text, binary.view().data(), binary.size());
  EXPECT_NEAR(cosine_between(query, library), expected, 1e-9);
  // A library record with binary peaks is compared by its nominal ones.
  EXPECT_NEAR(cosine_between(library, query), expected, 1e-9);

  query->peak_lines_count = library->peak_lines_count = 0;
  EXPECT_NEAR(cosine_between(query, library), expected, 1e-9);
}

TEST(Matching, TakesPeaksStoredStrongestFirstInTheirOrderWithDoublyChargedCopiesLast) {
  // Between doubly charged precursors the shift is 200: 300 moves to 500, and as a doubly
  // charged copy to 400, where the own shift of 200 lands too; 200's copy lands at 300.
  const Msms query{.peaks = {{300, 400}, {400, 600}, {500, 800}}, .precursor = 600, .charge = 2};
  const Msms by_mz{.peaks = {{200, 500}, {300, 900}}, .precursor = 500, .charge = 2};
  const Msms strongest_first{.peaks = {{300, 900}, {200, 500}}, .precursor = 500, .charge = 2};
  // Library m/z and the query bin that it was matched with in the shifted pass.
  const auto shifted_matches = [&](const Msms& library, MzbinLayout layout,
                                   const SearchOptions& options) {
    const Bytes bytes = mzbin_record_of(library.mzbin(layout));
    const MzbinRecord mzbin = parse_mzbin_record(bytes).value();
    Msms header = library;
    header.peaks.clear();
    PeakList list(10);
    msms::Matcher(*query.record(), options)
        .match(*header.record(), &mzbin, msms::Binning::Exact, list.get());
    std::set<std::pair<int, int>> matches;
    for (const std::string& entry : list.entries()) {
      std::size_t index = 0;
      int bin = 0;
      std::sscanf(entry.c_str(), "%zu %d", &index, &bin);
      matches.emplace(static_cast<int>(library.peaks.at(index).mz), bin);
    }
    return matches;
  };

  const SearchOptions greedy = with_second_pass(plain_options());
  // By m/z, the strongest copy comes before the weaker peak and takes its bin.
  EXPECT_EQ(shifted_matches(by_mz, MzbinLayout::Plain, greedy),
            (std::set<std::pair<int, int>>{{200, 300}, {300, 400}, {300, 500}}));
  EXPECT_EQ(shifted_matches(strongest_first, MzbinLayout::UnsortedPlain, greedy),
            (std::set<std::pair<int, int>>{{200, 300}, {200, 400}, {300, 500}}));
  // Dynamic programming takes both orders by m/z.
  const SearchOptions aligned = with_alignment(greedy);
  EXPECT_EQ(shifted_matches(strongest_first, MzbinLayout::UnsortedPlain, aligned),
            shifted_matches(by_mz, MzbinLayout::Plain, aligned));
}

TEST(Matching, OrdersTheLibraryPeaksOnceAsTheirSortByIntensityWould) {
  std::mt19937 random(19);
  const auto index_order = [](std::span<const msms::LibraryPeak> peaks) {
    std::vector<msms::Index> indexes;
    for (const msms::LibraryPeak& peak : peaks) indexes.push_back(peak.index_in_record);
    return indexes;
  };
  msms::IntensityOrder order;
  // Ties, zeros and extremes among few peaks and among many, in no order of their index.
  for (const std::size_t count : {0U, 1U, 7U, 300U}) {
    std::vector<msms::LibraryPeak> peaks(count);
    std::vector<msms::Index> indexes(count);
    std::iota(indexes.begin(), indexes.end(), 0);
    std::ranges::shuffle(indexes, random);
    constexpr double kIntensities[] = {0.0, 1e-300, 0.5, 3.0, 3.0000000000000004, 999.0, 1e300};
    for (std::size_t i = 0; i < count; ++i) {
      peaks[i].intensity = kIntensities[random() % std::size(kIntensities)];
      peaks[i].index_in_record = indexes[i];
      peaks[i].mz = 100.0 + static_cast<double>(i);
    }
    std::vector<msms::LibraryPeak> sorted = peaks;
    msms::sort_by_intensity(sorted);
    EXPECT_EQ(index_order(order.of(peaks)), index_order(sorted)) << count;
  }
}

/// Kept peak lines come with their order, strongest first; taken in it, the peaks that a
/// comparison reads must score as when the comparison sorts them itself. Ties in intensity and
/// in distance to a bin, lines that are never peaks, and peaks that the limits leave out all
/// test the places that the order names.
TEST(Matching, TakesKeptLinesInTheOrderThatSortingThemWouldGive) {
  std::mt19937 random(29);
  const auto pick = [&](std::span<const double> values) {
    return values[random() % values.size()];
  };
  constexpr double kQueryMzs[] = {120.0, 180.0, 250.0, 300.0, 420.0};
  constexpr double kOffsets[] = {-0.005, -0.002, 0.0, 0.002, 0.005, 0.03};
  constexpr double kIntensities[] = {10.0, 10.0, 50.0, 999.0};
  constexpr double kNeverPeaks[] = {std::numeric_limits<double>::quiet_NaN(), 0.0, -4.0};
  const auto scores_of = [](const msms::MatchResult& result) {
    const auto of = [](const msms::PassScores& s) {
      return std::tuple(s.dot_product, s.reverse, s.score, s.noise_corrected, s.partial,
                        s.matched_peaks);
    };
    return std::tuple(of(result.primary), of(result.unshifted), result.partial_score,
                      result.delta_mass);
  };
  SearchOptions from_150 = with_second_pass(plain_options());
  from_150.min_mz = {150.0};
  SearchOptions without_precursor = plain_options();
  without_precursor.msms.exclude_precursor = true;
  const SearchOptions kOptions[] = {plain_options(), with_second_pass(plain_options()), from_150,
                                    without_precursor};

  int matched = 0;
  for (int trial = 0; trial < 200; ++trial) {
    Msms query{.precursor = 450.0, .charge = 2};
    for (const double mz : kQueryMzs) query.peaks.push_back({mz, pick(kIntensities)});
    Msms library{.precursor = 400.0 + static_cast<double>(random() % 3) * 25.0, .charge = 2};
    for (int i = 0; i < 12; ++i) {
      const double shift = random() % 2 == 0 ? 0.0 : 50.0;
      library.peaks.push_back({pick(kQueryMzs) + pick(kOffsets) - shift, pick(kIntensities)});
    }
    std::ranges::sort(library.peaks, {}, &Peak::mz);
    OwnedSpectrum record = library.record();
    msms::PeakLineColumns columns;
    ASSERT_TRUE(msms::parse_peak_lines(*record, columns));
    for (double& intensity : columns.intensities) {
      if (random() % 6 == 0) intensity = pick(kNeverPeaks);
    }
    std::vector<std::uint16_t> order;
    ASSERT_TRUE(msms::append_strongest_first(columns.intensities, order));
    // Scores seldom tell equal peaks apart, so the order itself is compared too.
    std::vector<msms::LibraryPeak> peaks;
    for (std::size_t i = 0; i < columns.intensities.size(); ++i) {
      if (!(columns.intensities[i] > 0.0)) continue;
      peaks.push_back({.mz = columns.mzs[i],
                       .intensity = columns.intensities[i],
                       .index_in_record = static_cast<msms::Index>(columns.numbers[i])});
    }
    msms::sort_by_intensity(peaks);
    ASSERT_EQ(order.size(), peaks.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(static_cast<msms::Index>(columns.numbers[order[i]]), peaks[i].index_in_record);
    }
    msms::ParsedPeakLines ordered = columns.view();
    ordered.strongest_first = order;

    for (const SearchOptions& options : kOptions) {
      msms::Matcher matcher(*query.record(), options);
      const msms::ParsedPeakLines sorted = columns.view();
      const msms::MatchResult expected =
          matcher.match_parsed(*record, &sorted, msms::Binning::Exact);
      EXPECT_EQ(scores_of(matcher.match_parsed(*record, &ordered, msms::Binning::Exact)),
                scores_of(expected))
          << trial;
      matched += expected.matched() ? 1 : 0;
    }
  }
  EXPECT_GT(matched, 400);
}

TEST(Matching, FindsTheLeastMzOfABinOnAnAxisWhoseBinsRise) {
  for (const Tolerance tolerance : {Tolerance{1}, Tolerance{30}, Tolerance{45}}) {
    const msms::BinAxis axis(tolerance);
    ASSERT_TRUE(msms::bins_rise_with_mz(axis));
    for (const double mz : {0.5, 99.99, 100.0, 333.3333, 1234.5678, 3999.0}) {
      const msms::BinNumber bin = axis.bin(mz);
      const double least = msms::least_mz_in_bin(axis, bin);
      EXPECT_EQ(axis.bin(least), bin) << mz;
      EXPECT_LT(axis.bin(std::nextafter(least, 0.0)), bin) << mz;
      EXPECT_LE(least, mz);
    }
    EXPECT_EQ(msms::least_mz_in_bin(axis, INT32_MIN), 0.0);
    EXPECT_EQ(msms::least_mz_in_bin(axis, msms::BinNumber{INT32_MAX} + 1),
              std::numeric_limits<double>::infinity());
  }
  EXPECT_FALSE(msms::bins_rise_with_mz(msms::BinAxis(Tolerance{2000, true})));
  EXPECT_FALSE(msms::bins_rise_with_mz(*msms::BinAxis::mixed(Tolerance{1})));
}

/// The cells may only err toward holding an m/z: at the very edges of intervals, between intervals
/// that nearly touch, and over a range wide enough that a cell spans several of them.
TEST(Matching, MzCellsHoldEveryMzOfTheirIntervalsAndLittleElse) {
  std::mt19937 random(11);
  for (const double span : {0.5, 900.0, 60000.0}) {
    std::vector<msms::MzInterval> intervals;
    double from = std::uniform_real_distribution(0.0, 200.0)(random);
    for (int i = 0; i < 40; ++i) {
      const double width = std::uniform_real_distribution(1e-9, span / 400)(random);
      intervals.push_back({from, from + width});
      from += width + std::uniform_real_distribution(0.0, span / 40)(random);
    }
    const msms::MzCells cells(intervals);
    std::vector<double> mzs;
    for (const msms::MzInterval& interval : intervals) {
      for (const double edge : {interval.from, interval.until}) {
        mzs.insert(mzs.end(), {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 1e300)});
      }
    }
    for (int i = 0; i < 20000; ++i) {
      mzs.push_back(std::uniform_real_distribution(intervals.front().from, from)(random));
    }
    std::size_t told_apart = 0;
    std::size_t outside = 0;
    for (const double mz : mzs) {
      const bool held = std::ranges::any_of(
          intervals, [&](const msms::MzInterval& at) { return at.from <= mz && mz < at.until; });
      ASSERT_TRUE(!held || cells.may_hold(mz)) << std::setprecision(17) << mz;
      outside += held ? 0 : 1;
      told_apart += cells.may_hold(mz) ? 0 : 1;
    }
    EXPECT_GT(told_apart, outside * 9 / 10) << span;
    // Below the lowest interval and from the end of the highest on, no interval holds an m/z.
    const double lowest = intervals.front().from;
    const double end = intervals.back().until;
    for (const double mz : {-1.0, 0.0, std::nextafter(lowest, 0.0), end, std::nextafter(end, 1e300),
                            end + span, 1e300, std::numeric_limits<double>::infinity()}) {
      EXPECT_FALSE(cells.may_hold(mz)) << std::setprecision(17) << mz;
    }
  }
  // Cells that mark nothing hold every m/z, even those that compare with no bound.
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (const double mz : {5.0, -kInfinity, kInfinity, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_TRUE(msms::MzCells().may_hold(mz)) << mz;
  }
  const msms::MzInterval endless[] = {{1.0, 2.0}, {3.0, std::numeric_limits<double>::infinity()}};
  EXPECT_TRUE(msms::MzCells(endless).may_hold(2.5));
}

TEST(Matching, ScreensOutOnlyFragmentsThatReachNoQueryBin) {
  // The finest spreads the bins over too many numbers for a table of them.
  for (const Tolerance tolerance : {Tolerance{1}, Tolerance{2000, true}, Tolerance{1000, true}}) {
    msms::BinnedSpectrum query{msms::BinAxis(tolerance)};
    for (const double mz : {100.0, 100.2, 150.0, 400.0, 400.03, 1200.0}) query.add(mz, 1.0);
    const msms::FragmentReach reach(query);
    const auto widest =
        static_cast<msms::BinNumber>(std::ceil(query.axis().widest_window_in_bins()) + 2.0);
    std::vector<double> ascending;
    for (double mz = 90.0; mz < 1300.0; mz += 0.0071) ascending.push_back(mz);
    // And on both sides of where each bin near the query's begins, where a comparison of m/z
    // instead of bins would go wrong first.
    for (const msms::Bin& bin : query.bins()) {
      for (msms::BinNumber number = bin.number - widest - 1; number <= bin.number + widest + 1;
           ++number) {
        const double start = msms::least_mz_in_bin(query.axis(), number);
        ascending.push_back(std::nextafter(start, 0.0));
        ascending.push_back(start);
      }
    }
    std::ranges::sort(ascending);
    std::vector<double> shuffled = ascending;
    std::ranges::shuffle(shuffled, std::mt19937(5));
    // One cursor for each series, as a spectrum's peaks take it in whatever order they come.
    for (const auto& series :
         {ascending, std::vector(ascending.rbegin(), ascending.rend()), shuffled}) {
      msms::FragmentReach::Cursor cursor;
      for (const double mz : series) {
        const msms::BinNumber number = query.axis().bin(mz);
        const bool near_a_bin = std::ranges::any_of(query.bins(), [&](const msms::Bin& bin) {
          return std::abs(bin.number - number) <= widest;
        });
        ASSERT_EQ(reach.reaches(mz, cursor), near_a_bin) << mz;
      }
    }
    EXPECT_FALSE(reach.reaches(0.0));
  }
}

/// A spectrum's m/z taken with each shift in one pass reach as they do one at a time.
TEST(Matching, ScreensAllShiftsOfASpectrumAtOnceAsOneByOne) {
  std::mt19937 random(23);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution(low, high)(random);
  };
  for (const Tolerance tolerance : {Tolerance{1}, Tolerance{2000, true}, Tolerance{30}}) {
    msms::BinnedSpectrum query{msms::BinAxis(tolerance)};
    std::vector<double> query_mzs;
    for (int i = 0; i < 12; ++i) query_mzs.push_back(uniform(100.0, 600.0));
    for (const double mz : query_mzs) query.add(mz, 1.0);
    const msms::FragmentReach reach(query);
    int reached = 0;
    for (int trial = 0; trial < 400; ++trial) {
      const std::vector<double> shifts = {0.0, uniform(-300.0, 300.0), uniform(-150.0, 150.0)};
      // Some near a query peak once shifted, most anywhere.
      std::vector<double> mzs;
      const int peaks = static_cast<int>(random() % 12);
      for (int i = 0; i < peaks; ++i) {
        mzs.push_back(random() % 6 == 0
                          ? query_mzs[random() % query_mzs.size()] -
                                shifts[random() % shifts.size()] + uniform(-0.01, 0.01)
                          : uniform(50.0, 900.0));
      }
      for (std::size_t count = 1; count <= shifts.size(); ++count) {
        const std::span<const double> taken(shifts.data(), count);
        const bool expected = std::ranges::any_of(taken, [&](double shift) {
          return std::ranges::any_of(mzs, [&](double mz) { return reach.reaches(mz + shift); });
        });
        ASSERT_EQ(reach.any_reaches(mzs, taken), expected) << trial << " " << count;
        reached += expected ? 1 : 0;
      }
    }
    // Both answers must be common for the comparison to tell anything.
    EXPECT_GT(reached, 150);
    EXPECT_LT(reached, 1050);
  }
}

/// A library of spectra, each of m/z, a precursor and a charge.
struct FragmentLibrary {
  std::vector<std::vector<double>> mzs;
  std::vector<msms::LibraryFragments> spectra;

  /// A precursor of 0 is stored as 0, which is unknown.
  void add(std::vector<double> peaks, double precursor, int charge) {
    const bool moves = mzs.size() == mzs.capacity();
    mzs.push_back(std::move(peaks));
    spectra.push_back({mzs.back(), precursor > 0.0 ? dbl_to_packed_f32(precursor) : 0, charge});
    if (!moves) return;
    for (std::size_t i = 0; i < spectra.size(); ++i) spectra[i].mzs = mzs[i];
  }
};

/// What near_mzs() finds of each spectrum of the library, sorted.
std::vector<std::vector<double>> near_mzs_of(const msms::FragmentReach& reach,
                                             const msms::FragmentIndex& index,
                                             const FragmentLibrary& library,
                                             const msms::Precursor* shifted_from) {
  std::vector<msms::FragmentReach::Sought> sought;
  for (const msms::LibraryFragments& spectrum : library.spectra) {
    sought.push_back({.fragments = &spectrum});
  }
  std::vector<msms::FragmentReach::NearMz> near;
  EXPECT_TRUE(reach.near_mzs(index, shifted_from, sought, near));
  std::vector<std::vector<double>> found(library.spectra.size());
  for (const auto& [spectrum, mz] : near) found.at(spectrum).push_back(mz);
  for (std::vector<double>& mzs : found) std::ranges::sort(mzs);
  return found;
}

/// Checks that the index of the library finds every spectrum of which any_reaches() finds an m/z,
/// with the shifts as the matcher takes them, and that the m/z that near_mzs() finds of each
/// spectrum whose m/z ascend are some of its shifted m/z, each once, and all that reach. Gives how
/// many reach and how many it ruled out.
std::pair<std::size_t, std::size_t> check_index(const msms::FragmentReach& reach,
                                                const FragmentLibrary& library,
                                                const msms::Precursor* shifted_from) {
  const msms::FragmentIndex index(library.spectra);
  std::vector<std::uint8_t> marks;
  if (!reach.mark_reaching(index, shifted_from, marks)) return {0, 0};
  EXPECT_EQ(marks.size(), library.spectra.size());
  const std::vector<std::vector<double>> near = near_mzs_of(reach, index, library, shifted_from);
  std::size_t reaching = 0;
  std::size_t ruled_out = 0;
  for (std::size_t i = 0; i < library.spectra.size(); ++i) {
    const msms::LibraryFragments& spectrum = library.spectra[i];
    const msms::Precursor own =
        msms::Precursor::of_stored_value(spectrum.precursor_mz, spectrum.charge);
    std::vector<double> shifts = {0.0};
    if (shifted_from != nullptr && own.is_known()) {
      const double mass = msms::mass_difference(*shifted_from, own);
      shifts.push_back(mass);
      if (own.absolute_charge() >= 2 && shifted_from->absolute_charge() >= 2) {
        shifts.push_back(mass / 2);
      }
    }
    const bool reaches = reach.any_reaches(spectrum.mzs, shifts);
    EXPECT_TRUE(!reaches || marks[i] != 0)
        << i << std::setprecision(17) << " " << spectrum.mzs.front();

    std::vector<double> shifted;
    for (const double shift : shifts) {
      for (const double mz : spectrum.mzs) shifted.push_back(shift == 0.0 ? mz : mz + shift);
    }
    std::ranges::sort(shifted);
    std::vector<double> reaching_mzs;
    std::ranges::copy_if(shifted, std::back_inserter(reaching_mzs),
                         [&](double mz) { return reach.reaches(mz); });
    std::vector<double> near_reaching;
    std::ranges::copy_if(near[i], std::back_inserter(near_reaching),
                         [&](double mz) { return reach.reaches(mz); });
    const bool sweeps = std::ranges::is_sorted(spectrum.mzs) &&
                        std::ranges::all_of(spectrum.mzs, [](double mz) { return mz < 1e6; });
    EXPECT_EQ(index.sweeps(static_cast<std::uint32_t>(i)), sweeps) << i;
    if (!sweeps) {
      EXPECT_TRUE(near[i].empty()) << i;
      continue;
    }
    EXPECT_TRUE(std::ranges::includes(shifted, near[i])) << i;
    EXPECT_EQ(near_reaching, reaching_mzs)
        << i << std::setprecision(17) << " " << spectrum.mzs.front();
    reaching += reaches ? 1 : 0;
    ruled_out += marks[i] == 0 ? 1 : 0;
  }
  return {reaching, ruled_out};
}

/// The spectra that the fragment index finds hold every one that any_reaches() finds, and it
/// leaves out most of the others. Beside random spectra are single m/z that land, once shifted,
/// on the edges of the stretches and an ulp or two either side, where the rounding of the shift
/// decides: among the others and, where cells are finer than an ulp, in a library of their own.
TEST(Matching, FragmentIndexFindsEverySpectrumThatReaches) {
  std::mt19937 random(41);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution(low, high)(random);
  };
  int edges_reached = 0;
  for (const Tolerance tolerance : {Tolerance{1}, Tolerance{30}, Tolerance{2000, true}}) {
    for (const int query_charge : {1, 2, -1}) {
      msms::BinnedSpectrum query{msms::BinAxis(tolerance)};
      std::vector<double> query_mzs;
      for (int i = 0; i < 15; ++i) query_mzs.push_back(uniform(100.0, 700.0));
      std::ranges::sort(query_mzs);
      // And pairs whose stretches lie a bin apart, where they may share a cell of the index.
      const msms::BinAxis& axis = query.axis();
      const auto widest =
          static_cast<msms::BinNumber>(std::ceil(axis.widest_window_in_bins()) + 2.0);
      for (const double mz : {720.0, 740.1, 760.2, 780.3, 800.4}) {
        query_mzs.insert(query_mzs.end(),
                         {mz, msms::least_mz_in_bin(axis, axis.bin(mz) + 2 * widest + 2)});
      }
      for (const double mz : query_mzs) query.add(mz, 1.0);
      const msms::FragmentReach reach(query);
      const msms::Precursor query_precursor =
          msms::Precursor::of_stored_value(dbl_to_packed_f32(uniform(400.0, 800.0)), query_charge);
      SCOPED_TRACE(::testing::Message() << tolerance.hundredths << " charge " << query_charge);
      if (!msms::bins_rise_with_mz(query.axis())) {
        std::vector<std::uint8_t> marks;
        EXPECT_FALSE(reach.marks_by_mz());
        EXPECT_FALSE(reach.mark_reaching(msms::FragmentIndex(), &query_precursor, marks));
        continue;
      }

      FragmentLibrary library;
      for (int i = 0; i < 3000; ++i) {
        std::vector<double> peaks;
        for (int peak = static_cast<int>(random() % 6); peak > 0; --peak) {
          peaks.push_back(uniform(20.0, 900.0));
        }
        // Most in ascending order, as near_mzs() needs them.
        if (i % 3 != 0) std::ranges::sort(peaks);
        // Unknown, singly and multiply charged precursors of either sign.
        const int charge = std::array{1, 1, 2, -1, -2, 3}[random() % 6];
        library.add(std::move(peaks), random() % 10 == 0 ? 0.0 : uniform(150.0, 900.0), charge);
      }
      for (int i = 0; i < 60; ++i) {
        const double precursor = uniform(150.0, 900.0);
        const int charge = i % 2 == 0 ? 2 : -1;
        const msms::Precursor own =
            msms::Precursor::of_stored_value(dbl_to_packed_f32(precursor), charge);
        const double mass = msms::mass_difference(query_precursor, own);
        const msms::Bin& bin = query.bins()[random() % query.bins().size()];
        for (const msms::BinNumber edge : {bin.number - widest, bin.number + widest + 1}) {
          const double at = msms::least_mz_in_bin(query.axis(), edge);
          for (const double shift : {0.0, mass, mass / 2}) {
            FragmentLibrary near_edge;
            double mz = at - shift;
            for (int ulp = 0; ulp < 3; ++ulp) mz = std::nextafter(mz, 0.0);
            for (int step = 0; step < 7; ++step, mz = std::nextafter(mz, 1e300)) {
              library.add({mz}, precursor, charge);
              near_edge.add({mz}, precursor, charge);
            }
            edges_reached += check_index(reach, near_edge, &query_precursor).first > 0 ? 1 : 0;
          }
        }
        // And a run of m/z across the stretch and well beyond it, which spans several cells.
        const double shift = std::array{0.0, mass, mass / 2}[random() % 3];
        const double from = msms::least_mz_in_bin(query.axis(), bin.number - widest) - shift;
        const double until = msms::least_mz_in_bin(query.axis(), bin.number + widest + 1) - shift;
        std::vector<double> run;
        for (double mz = from - 0.4; mz < until + 0.4; mz += (until - from) / 7) run.push_back(mz);
        library.add(std::move(run), precursor, charge);
      }
      // Not finite, which is always found, and none at all, which never is.
      library.add({300.0, std::numeric_limits<double>::infinity()}, 500.0, 1);
      library.add({}, 500.0, 1);

      for (const msms::Precursor* shifted_from :
           {static_cast<const msms::Precursor*>(nullptr), &query_precursor}) {
        const auto [reaching, ruled_out] = check_index(reach, library, shifted_from);
        // Both must be common for the comparison to tell anything.
        EXPECT_GT(reaching, library.spectra.size() / 20);
        EXPECT_GT(ruled_out, (library.spectra.size() - reaching) / 2);
      }
    }
  }
  EXPECT_GT(edges_reached, 200);
}

/// A few stray m/z, among enough others for the span of the cells to be judged without them, do
/// not make the cells wide; a query whose precursor lies beyond any real one finds every spectrum.
TEST(Matching, FragmentIndexStaysFineBesideStrayMz) {
  std::mt19937 random(43);
  msms::BinnedSpectrum query{msms::BinAxis(Tolerance{1})};
  for (const double mz : {150.0, 333.3, 512.5, 777.7}) query.add(mz, 1.0);
  const msms::FragmentReach reach(query);
  ASSERT_TRUE(reach.marks_by_mz());

  FragmentLibrary library;
  for (int i = 0; i < 20000; ++i) {
    library.add({std::uniform_real_distribution(100.0, 900.0)(random)}, 500.0, 1);
  }
  // Sixteen in a row, so that one is among the keys that the span is judged from, and one far
  // beyond any spectrum, which is not filed.
  for (int i = 0; i < 16; ++i) library.add({1e5 + i}, 500.0, 1);
  library.add({3e9}, 500.0, 1);
  const msms::Precursor precursor = msms::Precursor::of_stored_value(dbl_to_packed_f32(600.0), 1);
  for (const msms::Precursor* shifted_from :
       {static_cast<const msms::Precursor*>(nullptr), &precursor}) {
    const auto [reaching, ruled_out] = check_index(reach, library, shifted_from);
    EXPECT_GT(ruled_out, 99 * (library.spectra.size() - reaching) / 100);
  }

  const msms::Precursor beyond = msms::Precursor::of_stored_value(dbl_to_packed_f32(400000.0), 3);
  const msms::FragmentIndex index(library.spectra);
  std::vector<std::uint8_t> marks;
  ASSERT_TRUE(reach.mark_reaching(index, &beyond, marks));
  EXPECT_EQ(std::ranges::count(marks, 0), 0);
}

/// Where the numbers of the spectra leave only 16 bits of an entry for the place of its first m/z
/// in a cell, a spectrum with more m/z than those can count is still swept in full, as are the
/// others.
TEST(Matching, FragmentIndexSweepsSpectraWithMoreMzThanItsPlacesCount) {
  std::mt19937 random(47);
  msms::BinnedSpectrum query{msms::BinAxis(Tolerance{30})};
  for (int i = 0; i < 40; ++i) query.add(std::uniform_real_distribution(100.0, 900.0)(random), 1.0);
  // Where the long spectrum's m/z lie at places beyond what 16 bits count.
  query.add(880.0, 1.0);
  const msms::FragmentReach reach(query);
  ASSERT_TRUE(reach.marks_by_mz());

  FragmentLibrary library;
  std::vector<double> many;
  for (int i = 0; i < 70000; ++i) many.push_back(100.0 + i * (800.0 / 70000));
  library.add(std::move(many), 500.0, 2);
  for (int i = 0; i < 32768; ++i) {
    library.add({std::uniform_real_distribution(100.0, 900.0)(random)}, 500.0, 2);
  }
  const msms::Precursor precursor = msms::Precursor::of_stored_value(dbl_to_packed_f32(600.0), 2);
  for (const msms::Precursor* shifted_from :
       {static_cast<const msms::Precursor*>(nullptr), &precursor}) {
    EXPECT_GT(check_index(reach, library, shifted_from).first, 50U);
  }
}

}  // namespace
}  // namespace radida::test
