// What holds for every comparison, whatever the spectra and options.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <vector>

#include "msms/fixtures.h"
#include "msms/matcher.h"
#include "msms/matching/fragment_reach.h"
#include "msms/scoring/combined_score.h"
#include "msms/spectra/bin_axis.h"
#include "msms/spectra/library_peaks.h"
#include "msms/spectra/precursor.h"
#include "storage/spectrum/stored_number.h"

namespace radida::test {
namespace {

class RandomSearch {
 public:
  Msms spectrum() {
    Msms made{.precursor = pick<double>({0, 120, 124, 128, 134}),
              .charge = pick<std::int8_t>({1, 2, 3, -2, 12}),
              .name = pick({"compound", "PEPK/2", "PEPTIDEK/9"}),
              .mw = pick<std::uint32_t>({0, 120, 124, 130}),
              .comment = pick({"", "Conv=I2U Nreps=3"})};
    double mz = pick<double>({0.3, 96, 100, 100});
    for (auto left = random_() % 30; left > 0; --left) {
      made.peaks.push_back({mz, pick<double>({1e-7, 0.1, 1, 30, 200, 200, 999, 999}),
                            pick({"", "y1", "y3^2", "b2-H2O", "b9^40", "y2+i", "?", "p", "Y1",
                                  "Y1+i", "{HF}", "?{H}", "y'2", "Int/PE^4"}),
                            static_cast<std::uint32_t>(random_() % (1 << 18))});
      mz += pick<double>({0, 0.003, 0.25, 1, 2, 2, 4, 4});
    }
    if (one_in(20)) made.peaks.push_back({pick<double>({3999, 1e7}), pick<double>({5, 1e300})});
    return made;
  }

  SearchOptions options() {
    SearchOptions made{.letter = one_in(5) ? SearchLetter::Hybrid : SearchLetter::Msms,
                       .rank_by_pss = one_in(2),
                       .relative_floor = one_in(5),
                       .min_abundance = {pick<double>({0, 0, 5})},
                       .min_mz = {pick<double>({0, 1, 105, -105})},
                       .max_mz = {pick<double>({0, 0, 125, 1e9})}};
    made.msms = {
        .product_tolerance = pick<Tolerance>({{0}, {1}, {60}, {500}, {2000, true}, {5e5, true}}),
        .exclude_precursor = one_in(2),
        .any_precursor = !one_in(3),
        .shifted_peaks = !one_in(3),
        .dynamic_programming = one_in(2),
        .prefilter_code = pick<std::uint8_t>({1, 2}),
        .annotation_off = one_in(3),
        .annotation_level = pick<std::int8_t>({0, 0, 1, 2, 3, 4, -1, 127}),
        .skip_unassigned_peaks = one_in(2),
        .ion_weighting = one_in(2),
        .evalue_scoring = one_in(2)};
    return made;
  }

  bool one_in(unsigned count) { return random_() % count == 0; }

 private:
  template <typename T>
  T pick(std::initializer_list<T> values) {
    return values.begin()[random_() % values.size()];
  }

  std::mt19937 random_{3};
};

std::array<double, 11> percentages_of(const msms::MatchResult& result) {
  const auto& [a, b] = std::tie(result.primary, result.unshifted);
  return {a.dot_product,       a.reverse, a.score, a.noise_corrected, a.partial,
          b.dot_product,       b.reverse, b.score, b.noise_corrected, b.partial,
          result.partial_score};
}

TEST(Matcher, ScoresArePercentagesAndDoNotDependOnEarlierComparisons) {
  RandomSearch random;
  int matched = 0;
  for (int search = 0; search < 300; ++search) {
    const SearchOptions options = random.options();
    OwnedSpectrum query = random.spectrum().record();
    msms::Matcher matcher(*query, options);
    for (int comparison = 0; comparison < 6; ++comparison) {
      SCOPED_TRACE(testing::Message() << search << ' ' << comparison);
      const Msms spectrum = random.spectrum();
      OwnedSpectrum library = spectrum.record();
      const Bytes bytes = mzbin_record_of(
          spectrum.mzbin(random.one_in(2) ? MzbinLayout::Annotated : MzbinLayout::Extended));
      const MzbinRecord stored = parse_mzbin_record(bytes).value();
      const MzbinRecord* mzbin = random.one_in(2) ? &stored : nullptr;
      const auto binning = random.one_in(3) ? msms::Binning::Mixed : msms::Binning::Exact;

      const msms::MatchResult result = matcher.match(*library, mzbin, binning);
      const msms::MatchResult alone =
          msms::Matcher(*query, options).match(*library, mzbin, binning);
      ASSERT_EQ(percentages_of(result), percentages_of(alone));
      ASSERT_EQ(result.primary.log_evalue, alone.primary.log_evalue);
      ASSERT_EQ(result.coverage, alone.coverage);
      ASSERT_TRUE(std::isfinite(result.primary.log_evalue) && std::isfinite(result.delta_mass));
      for (const double score : percentages_of(result)) ASSERT_TRUE(score >= 0 && score <= 100);
      matched += result.matched() ? 1 : 0;
    }
  }
  EXPECT_GT(matched, 300);
}

/// Below the bar a spectrum may be given less than its scores, but never other primary scores;
/// from the bar on it is given them all.
TEST(Matcher, LeavesOutOnlyWhatASpectrumBelowTheBarCannotShow) {
  constexpr double kBars[] = {0.0, 5.0, 20.0, 40.0, 60.0, 80.0, 95.0};
  RandomSearch random;
  int below = 0;
  int above = 0;
  for (int search = 0; search < 300; ++search) {
    const SearchOptions options = random.options();
    OwnedSpectrum query = random.spectrum().record();
    msms::Matcher matcher(*query, options);
    for (int comparison = 0; comparison < 6; ++comparison) {
      SCOPED_TRACE(testing::Message() << search << ' ' << comparison);
      OwnedSpectrum library = random.spectrum().record();
      const auto binning = random.one_in(3) ? msms::Binning::Mixed : msms::Binning::Exact;
      const double bar = kBars[(search + comparison) % std::size(kBars)];

      const msms::MatchResult result = matcher.match(*library, nullptr, binning, nullptr, bar);
      const msms::MatchResult full =
          msms::Matcher(*query, options).match(*library, nullptr, binning);
      if (full.primary.score >= bar) {
        ASSERT_EQ(percentages_of(result), percentages_of(full));
        ASSERT_EQ(result.delta_mass, full.delta_mass);
        ASSERT_EQ(result.replicates, full.replicates);
        above += bar > 0.0 ? 1 : 0;
      } else {
        ASSERT_LT(result.primary.score, bar);
        ASSERT_TRUE(result.primary.score == full.primary.score || !result.matched());
        below += full.matched() ? 1 : 0;
      }
    }
  }
  EXPECT_GT(below, 50) << above;
  EXPECT_GT(above, 20) << below;
}

/// Spectra that the coverage keeps low: a few pairs, many strong library peaks that no query bin
/// reaches, and queries with much noise; also with a second pass, whose shifts move the library's
/// peaks onto others of the query. Whatever the bounds of a spectrum's score pass over lies below
/// it, so at a bar of the score itself every spectrum is scored in full: also from peak lines kept
/// parsed, whose peaks are bounded before they are made.
TEST(Matcher, PassesOverNoSpectrumThatReachesTheBar) {
  std::mt19937 random(5);
  const auto pick = [&](std::initializer_list<double> values) {
    return values.begin()[random() % values.size()];
  };
  const auto grid = [&](double from) {
    std::vector<double> mzs;
    for (double mz = from; mz < 400.0; mz += 10.0) mzs.push_back(mz);
    std::ranges::shuffle(mzs, random);
    return mzs;
  };
  int scored = 0;
  int passed_over = 0;
  int kept_passed_over = 0;
  for (int search = 0; search < 200; ++search) {
    SearchOptions options = plain_options();
    if (search % 3 == 1) options.msms.any_precursor = true;
    if (search % 3 == 2) options = with_second_pass(options);
    // Library peaks below the range, which only a shift can bring into it.
    if (search % 4 == 1) options.min_mz = {165.0};
    // A window around the library's precursor, which a peak there falls into.
    options.msms.exclude_precursor = search % 5 == 0;
    Msms query{.precursor = 420.0, .charge = static_cast<std::int8_t>(1 + search % 2)};
    // The query's own peaks lie on a grid, its noise between them.
    const std::vector<double> on_grid = grid(100.0);
    // Some queries hold one peak or two, so that a pair or two decide the score.
    const std::size_t peaks = search % 4 == 3 ? 1 + random() % 2 : 3 + random() % 20;
    for (std::size_t i = 0; i < peaks && i < on_grid.size(); ++i) {
      query.peaks.push_back({on_grid[i], pick({999, 500, 120, 40, 8, 2})});
    }
    for (auto noise = random() % 3 == 0 || peaks < 3 ? 0 : random() % 40; noise > 0; --noise) {
      query.peaks.push_back({102.5 + static_cast<double>(random() % 290), pick({0.5, 1, 2, 3})});
    }
    std::ranges::sort(query.peaks, {}, &Peak::mz);
    OwnedSpectrum query_record = query.record();
    msms::Matcher matcher(*query_record, options);
    for (int comparison = 0; comparison < 5; ++comparison) {
      SCOPED_TRACE(testing::Message() << search << ' ' << comparison);
      Msms library{.precursor = 420.0 + pick({0, 0, 10, 20, -30}),
                   .charge = static_cast<std::int8_t>(pick({1, 2}))};
      // A few of the query's m/z, or all its own peaks, which score near the bound; and up to
      // many of the library's own, some of them strong.
      const bool copies = comparison == 0;
      if (copies) {
        std::ranges::copy_if(query.peaks, std::back_inserter(library.peaks),
                             [](const Peak& peak) { return peak.intensity > 4; });
      }
      for (auto pairs = copies ? 0 : 1 + random() % 6; pairs > 0; --pairs) {
        library.peaks.push_back({on_grid[random() % peaks], pick({999, 700, 300, 50, 5})});
      }
      const std::vector<double> apart = grid(105.0);
      for (auto left = random() % (copies ? 4 : 25); left > 0; --left) {
        library.peaks.push_back(
            {apart[left % apart.size()], pick({999, 999, 600, 250, 150, 90, 20, 1, 0.5})});
      }
      if (options.msms.exclude_precursor) library.peaks.push_back({library.precursor, 999});
      std::ranges::sort(library.peaks, {}, &Peak::mz);
      const auto [end, _] = std::ranges::unique(library.peaks, {}, &Peak::mz);
      library.peaks.erase(end, library.peaks.end());
      OwnedSpectrum library_record = library.record();

      const msms::MatchResult full = msms::Matcher(*query_record, options).match(*library_record);
      const double score = full.primary.score;
      if (!(score > 0.0)) continue;
      const msms::MatchResult at_score =
          matcher.match(*library_record, nullptr, msms::Binning::Exact, nullptr, score);
      ASSERT_EQ(percentages_of(at_score), percentages_of(full)) << score;
      msms::PeakLineColumns columns;
      ASSERT_TRUE(msms::parse_peak_lines(*library_record, columns));
      const msms::ParsedPeakLines lines = columns.view();
      const msms::MatchResult kept_at_score =
          matcher.match_parsed(*library_record, &lines, msms::Binning::Exact, score);
      ASSERT_EQ(percentages_of(kept_at_score), percentages_of(full)) << score;
      ++scored;
      const msms::MatchResult above =
          matcher.match(*library_record, nullptr, msms::Binning::Exact, nullptr, score * 2.0);
      passed_over += above.matched() ? 0 : 1;
      const msms::MatchResult kept_above =
          matcher.match_parsed(*library_record, &lines, msms::Binning::Exact, score * 2.0);
      kept_passed_over += kept_above.matched() ? 0 : 1;
    }
  }
  EXPECT_GT(scored, 600);
  EXPECT_GT(passed_over, 10) << scored;
  EXPECT_EQ(kept_passed_over, passed_over);
}

/// A search that rejects peptides, the spectra without annotation, bounds their scores as one
/// without the filter does.
TEST(Matcher, PassesOverSpectraBelowTheBarWhereItRejectsPeptides) {
  const Msms query{.peaks = {{100.0, 999}, {200.0, 500}, {300.0, 400}}, .precursor = 420.0};
  const Msms library{.peaks = {{100.0, 999}, {250.0, 999}, {350.0, 999}}, .precursor = 420.0};
  OwnedSpectrum query_record = query.record();
  OwnedSpectrum library_record = library.record();
  for (const bool rejects : {false, true}) {
    SCOPED_TRACE(rejects);
    SearchOptions options = plain_options();
    options.msms.peptide_filter = rejects;
    msms::Matcher matcher(*query_record, options);
    const double score = matcher.match(*library_record).primary.score;
    ASSERT_GT(score, 0.0);
    ASSERT_LT(score, 10.0);
    EXPECT_TRUE(
        matcher.match(*library_record, nullptr, msms::Binning::Exact, nullptr, score).matched());
    EXPECT_FALSE(
        matcher.match(*library_record, nullptr, msms::Binning::Exact, nullptr, 90.0).matched());
  }
}

/// Bounding the spectra of a fragment index together gives what bounding each on its own does, to
/// the bit: none for those that reach nothing. Some library m/z lie, unshifted or once shifted by
/// the precursors' difference or half of it, within the tolerance of a query peak; some an ulp or
/// so from where the screen's reach or the bound's of a query peak ends; and some between two
/// query peaks that they both reach.
TEST(Matcher, BoundsTheSpectraOfAnIndexAsEachOnItsOwn) {
  std::mt19937 random(17);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution(low, high)(random);
  };
  std::size_t swept = 0;
  int none = 0;
  int zero = 0;  ///< that reach the screen's stretches but no bin of the bound
  int between = 0;
  int below = 0;  ///< whose promise is below the bound, as some m/z reach no bin
  int above = 0;  ///< whose m/z reach more than once each, at two shifts
  for (int search = 0; search < 48; ++search) {
    SearchOptions options = plain_options();
    if (search % 3 == 1) options.msms.any_precursor = true;
    if (search % 3 == 2) options = with_second_pass(options);
    Msms query{.precursor = uniform(300.0, 700.0),
               .charge = static_cast<std::int8_t>(search % 4 == 3 ? 2 : 1)};
    for (auto peaks = 2 + random() % 20; peaks > 0; --peaks) {
      query.peaks.push_back(
          {uniform(60.0, 650.0), std::array{999.0, 300.0, 40.0, 2.0}[random() % 4]});
    }
    const msms::BinAxis axis(options.msms.product_tolerance);
    // Two peaks a bin apart, which a library m/z between them reaches both.
    const double pair = uniform(660.0, 690.0);
    query.peaks.push_back({pair, 500.0});
    query.peaks.push_back({msms::least_mz_in_bin(axis, axis.bin(pair) + 1), 400.0});
    std::ranges::sort(query.peaks, {}, &Peak::mz);
    OwnedSpectrum query_record = query.record();
    msms::Matcher matcher(*query_record, options);
    const msms::Precursor query_precursor =
        msms::Precursor::of_stored_value(dbl_to_packed_f32(query.precursor), query.charge);

    std::vector<std::vector<double>> mzs(300);
    std::vector<msms::Matcher::IndexedFragments> spectra;
    for (std::size_t i = 0; i < mzs.size(); ++i) {
      // A stored 0 is an unknown precursor.
      const std::uint32_t precursor = random() % 8 == 0 ? 0
                                      : i % 10 == 6     ? dbl_to_packed_f32(query.precursor)
                                                        : dbl_to_packed_f32(uniform(200.0, 800.0));
      const int charge = std::array{1, 1, 2, -1, 3}[random() % 5];
      const msms::Precursor own = msms::Precursor::of_stored_value(precursor, charge);
      const double mass = own.is_known() ? msms::mass_difference(query_precursor, own) : 0.0;
      const double shift = std::array{0.0, mass, mass / 2}[random() % 3];
      if (i % 10 == 9) {
        // One m/z an ulp or so from where the screen's reach of a query peak ends, or the
        // bound's, once shifted.
        const auto widest =
            static_cast<msms::BinNumber>(std::ceil(axis.widest_window_in_bins())) + 2;
        const msms::BinNumber reach = axis.reach();
        const msms::BinNumber bin = axis.bin(query.peaks[random() % query.peaks.size()].mz);
        const msms::BinNumber edge =
            std::array{bin - widest, bin + widest + 1, bin - reach, bin + reach + 1}[random() % 4];
        double mz = msms::least_mz_in_bin(axis, edge) - shift;
        for (auto ulps = random() % 5; ulps > 0; --ulps) mz = std::nextafter(mz, 0.0);
        for (auto ulps = random() % 5; ulps > 0; --ulps) mz = std::nextafter(mz, 1e300);
        mzs[i].push_back(mz);
      }
      if (i % 10 == 7) {
        // Between the pair, and beyond the bound's reach of a query peak but within the screen's.
        mzs[i].push_back(msms::least_mz_in_bin(axis, axis.bin(pair) + 1) - shift);
        const msms::BinNumber bin = axis.bin(query.peaks[random() % query.peaks.size()].mz);
        mzs[i].push_back(msms::least_mz_in_bin(axis, bin + axis.reach() + 1) - shift);
      }
      if (i % 10 == 8) {
        // Shifted onto the lowest query peak, below where the highest reaches as it is.
        mzs[i].push_back(query.peaks.front().mz - shift);
        mzs[i].push_back(query.peaks.back().mz);
      }
      if (i % 10 == 6) {
        // At the query's precursor and on its peaks, so that in a second pass each reaches at every
        // shift where the charges agree and the precursor is known.
        for (auto peaks = 1 + random() % 4; peaks > 0; --peaks) {
          mzs[i].push_back(query.peaks[random() % query.peaks.size()].mz);
        }
      }
      for (auto peaks = i % 10 >= 6 ? 0 : random() % 14; peaks > 0; --peaks) {
        const double near =
            query.peaks[random() % query.peaks.size()].mz - shift + uniform(-0.02, 0.02);
        mzs[i].push_back(random() % 3 == 0 ? near : uniform(40.0, 900.0));
      }
      // Most ascend, which the sweep needs; the others are bounded one by one.
      if (i % 5 != 0) std::ranges::sort(mzs[i]);
      spectra.push_back({static_cast<std::uint32_t>(i), {mzs[i], precursor, charge}});
    }
    std::vector<msms::LibraryFragments> all;
    for (const auto& spectrum : spectra) all.push_back(spectrum.fragments);
    const msms::FragmentIndex index(all);
    // Some of them, in another order.
    std::ranges::shuffle(spectra, random);
    spectra.resize(spectra.size() * 2 / 3);

    std::vector<std::optional<msms::FragmentBound>> bounds(spectra.size());
    swept += matcher.fragment_bounds(index, msms::Binning::Exact, spectra, bounds);
    for (std::size_t i = 0; i < spectra.size(); ++i) {
      SCOPED_TRACE(testing::Message() << search << ' ' << spectra[i].number);
      const std::optional<msms::FragmentBound> alone = matcher.fragment_bound(spectra[i].fragments);
      ASSERT_EQ(bounds[i].has_value(), alone.has_value());
      if (!alone) {
        ++none;
        continue;
      }
      ASSERT_EQ(std::bit_cast<std::uint64_t>(bounds[i]->value),
                std::bit_cast<std::uint64_t>(alone->value))
          << bounds[i]->value << ' ' << alone->value;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(bounds[i]->promise),
                std::bit_cast<std::uint64_t>(alone->promise))
          << bounds[i]->promise << ' ' << alone->promise;
      zero += alone->value == 0.0 ? 1 : 0;
      between += alone->value > 0.0 && alone->value < 100.0 ? 1 : 0;
      below += alone->promise < alone->value ? 1 : 0;
      above += alone->promise > alone->value ? 1 : 0;
    }
  }
  // Each kind must be common for the comparison to tell anything, and most must be swept for.
  EXPECT_GT(swept, 48 * 200 * 3 / 4);
  EXPECT_GT(none, 1000);
  EXPECT_GT(zero, 100);
  EXPECT_GT(between, 1000);
  EXPECT_GT(below, 1000);
  EXPECT_GT(above, 50);
}

/// The promise is the bound times the root of how many m/z reach a query bin, for each m/z: two
/// spectra whose m/z reach the same query peaks are bounded alike, and the one with as many m/z
/// again that reach nothing promises the root of a half as much. In a second pass an m/z counts
/// at each shift at which it reaches: shifted by the 50 between the precursors, each of three
/// reaches the next query peak too.
TEST(Matcher, PromisesByHowOftenEachMzReaches) {
  Msms query{.precursor = 900.0};
  for (int i = 0; i < 6; ++i) query.peaks.push_back({100.0 + 50.0 * i, 100.0 + 150.0 * i});
  OwnedSpectrum query_record = query.record();
  msms::Matcher matcher(*query_record, plain_options());
  const std::uint32_t precursor = dbl_to_packed_f32(900.0);
  const std::vector<double> reaching = {100.0, 150.0, 300.0};
  const std::vector<double> also_far = {100.0, 150.0, 300.0, 520.0, 610.0, 780.0};
  const std::vector<double> one = {350.0};
  const auto bound_of = [&](const std::vector<double>& mzs) {
    return matcher.fragment_bound({mzs, precursor, 1});
  };
  const std::optional<msms::FragmentBound> all = bound_of(reaching);
  const std::optional<msms::FragmentBound> half = bound_of(also_far);
  const std::optional<msms::FragmentBound> lone = bound_of(one);
  ASSERT_TRUE(all && half && lone);
  ASSERT_GT(all->value, 0.0);
  ASSERT_LT(all->value, 100.0);
  EXPECT_EQ(all->promise, all->value);
  EXPECT_EQ(half->value, all->value);
  EXPECT_EQ(half->promise, all->value * std::sqrt(0.5));
  EXPECT_EQ(lone->promise, lone->value);
  EXPECT_FALSE(bound_of({520.0, 610.0}).has_value());

  msms::Matcher shifting(*query_record, with_second_pass(plain_options()));
  const std::optional<msms::FragmentBound> twice =
      shifting.fragment_bound({reaching, dbl_to_packed_f32(850.0), 1});
  ASSERT_TRUE(twice);
  ASSERT_GT(twice->value, 0.0);
  EXPECT_EQ(twice->promise, twice->value * std::sqrt(2.0));
}

/// The highest bar at which the matcher still matches the library spectrum in full: the least of
/// the bounds of its score, found by halving.
double bound_by_bars(msms::Matcher& matcher, SpectrumRecord& library) {
  double low = 0.0;
  double high = 101.0;
  for (int step = 0; step < 60; ++step) {
    const double bar = (low + high) / 2;
    (matcher.match(library, nullptr, msms::Binning::Exact, nullptr, bar).matched() ? low : high) =
        bar;
  }
  return low;
}

/// n pairs of equal peaks and k library peaks as strong that no query bin reaches: all are major,
/// the library's matched fraction is n / (n + k), no pair is damped, and the bound of the cosine is
/// sqrt((n / 0.75) / (n / 0.75 + k)). The bound of the score holds at least that fraction, and
/// at most the one where each pair had the greatest strength that damping allows, 1.0746.
TEST(Matcher, BoundsTheCoverageByTheLibrarysMatchedFraction) {
  for (const auto& [n, k] : {std::pair{20, 1}, {10, 1}, {8, 4}, {6, 6}, {12, 3}}) {
    SCOPED_TRACE(testing::Message() << n << ' ' << k);
    Msms query{.precursor = 900.0};
    Msms library{.precursor = 900.0};
    for (int i = 0; i < n; ++i) {
      query.peaks.push_back({100.0 + 10.0 * i, 500.0});
      library.peaks.push_back({100.0 + 10.0 * i, 500.0});
    }
    for (int i = 0; i < k; ++i) library.peaks.push_back({705.0 + 10.0 * i, 500.0});
    OwnedSpectrum query_record = query.record();
    OwnedSpectrum library_record = library.record();
    msms::Matcher matcher(*query_record, plain_options());
    const double bound = bound_by_bars(matcher, *library_record);

    const double pairs = n;
    const double cosine = std::sqrt((pairs / 0.75) / (pairs / 0.75 + k));
    const auto with_fraction = [&](double fraction) {
      // The pairs and the precursors, which agree.
      return 100.0 * msms::discounted(cosine, std::pow(fraction, 0.875), pairs + 1.0);
    };
    EXPECT_GE(bound, with_fraction(pairs / (pairs + k)) * (1.0 - 1e-7));
    EXPECT_LE(bound, with_fraction(1.0746 * pairs / (k + 1.0746 * pairs)) * (1.0 + 1e-7));
  }
}

/// n pairs of equal peaks, and beyond the query's reach one library peak as strong and k weak ones,
/// all middling or all noise. The strong one is the strongest of any pass, so the weak ones keep
/// their class; no pair is matched in theirs, but the bound must let each pair join it, at the
/// greatest strength that the class allows (the fourth root of its upper edge, rounded up), and
/// join the major class as well at 1.0746.
TEST(Matcher, BoundsTheCoverageWithEachClasssGreatestStrength) {
  struct Case {
    int n;
    int k;
    double relative;  ///< of the weak peaks
    double weight;    ///< of their class
    double greatest;  ///< strength in it
  };
  for (const Case& c : {Case{10, 6, 0.05, 8.0, 0.6688}, Case{6, 12, 0.05, 8.0, 0.6688},
                        Case{10, 20, 0.001, 1.0, 0.2341}, Case{8, 30, 0.001, 1.0, 0.2341}}) {
    SCOPED_TRACE(testing::Message() << c.n << ' ' << c.k << ' ' << c.relative);
    Msms query{.precursor = 900.0};
    Msms library{.precursor = 900.0};
    for (int i = 0; i < c.n; ++i) {
      query.peaks.push_back({100.0 + 10.0 * i, 500.0});
      library.peaks.push_back({100.0 + 10.0 * i, 500.0});
    }
    library.peaks.push_back({705.0, 500.0});
    for (int i = 0; i < c.k; ++i) library.peaks.push_back({715.0 + 2.0 * i, 500.0 * c.relative});
    OwnedSpectrum query_record = query.record();
    OwnedSpectrum library_record = library.record();
    msms::Matcher matcher(*query_record, plain_options());
    const double bound = bound_by_bars(matcher, *library_record);

    const double pairs = c.n;
    const double cosine = std::sqrt((pairs / 0.75) / (pairs / 0.75 + 1.0 + c.k * c.relative));
    const auto with_fraction = [&](double fraction) {
      // The pairs and the precursors, which agree.
      return 100.0 * msms::discounted(cosine, std::pow(fraction, 0.875), pairs + 1.0);
    };
    // Only the major class holds matched peaks.
    const double weight = 16.0 * (pairs + 1.0) + c.weight * c.k;
    const double strength = c.k * std::pow(c.relative, 0.25);
    const double lost = 16.0 * (1.0 + pairs) / (1.0 + 1.0746 * pairs) +
                        c.weight * strength * (c.k + pairs) / (strength + c.greatest * pairs);
    EXPECT_GE(bound, with_fraction(16.0 * pairs / weight) * (1.0 - 1e-7));
    EXPECT_LE(bound, with_fraction(1.0 - lost / weight) * (1.0 + 1e-7));
    // With the exact greatest strengths the loss is larger still, so a cap below them, which would
    // make the bound fall short of some score, shows here.
    const double exact = std::pow(c.relative > 0.01 ? 0.2 : 0.003, 0.25);
    const double lost_exact = 16.0 * (1.0 + pairs) / (1.0 + std::pow(4.0 / 3.0, 0.25) * pairs) +
                              c.weight * strength * (c.k + pairs) / (strength + exact * pairs);
    EXPECT_GE(bound, with_fraction(1.0 - lost_exact / weight) * (1.0 - 1e-7));
  }
}

/// n pairs of query peaks and weak library peaks, and beyond the query's reach one library peak of
/// the query's height, the strongest of the pass. However far damping lifts the weak ones, they
/// stay middling or noise, so the bound must not let them join the major class: it then finds the
/// library's matched fraction exactly, the weight of their class over that and the strong peak's
/// 16. With fewer than five pairs the confidence is below 1.
TEST(Matcher, BoundsTheCoverageByEachReachedPeaksOwnShare) {
  struct Case {
    int n;
    double relative;  ///< of the weak peaks
    double weight;    ///< of their class
  };
  for (const Case& c : {Case{10, 0.05, 8.0}, Case{3, 0.05, 8.0}, Case{12, 0.001, 1.0}}) {
    SCOPED_TRACE(testing::Message() << c.n << ' ' << c.relative);
    Msms query{.precursor = 900.0};
    Msms library{.precursor = 900.0};
    for (int i = 0; i < c.n; ++i) {
      query.peaks.push_back({100.0 + 10.0 * i, 500.0});
      library.peaks.push_back({100.0 + 10.0 * i, 500.0 * c.relative});
    }
    library.peaks.push_back({705.0, 500.0});
    OwnedSpectrum query_record = query.record();
    OwnedSpectrum library_record = library.record();
    msms::Matcher matcher(*query_record, plain_options());
    const double bound = bound_by_bars(matcher, *library_record);

    const double pairs = c.n;
    const double reached = pairs * c.relative / 0.75;
    const double cosine = std::sqrt(reached / (reached + 1.0));
    // The pairs and the precursors, which agree.
    const double peaks = pairs + 1.0;
    const double confidence = peaks < 6.0 ? std::log(peaks) * 0.355 + 0.364 : 1.0;
    const double fraction = c.weight * pairs / (16.0 + c.weight * pairs);
    const double expected =
        100.0 * confidence * msms::discounted(cosine, std::pow(fraction, 0.875), peaks);
    EXPECT_NEAR(bound, expected, expected * 1e-6);
    EXPECT_LE(msms::Matcher(*query_record, plain_options()).match(*library_record).primary.score,
              bound);
  }
}

/// Library spectra whose reached peaks differ in height, share a bin or reach with a shift, and the
/// bound that they must give, worked out by hand: every query bin is reached, so the cosine's bound
/// is the library's matched share alone, and the library's matched fraction is bounded from the
/// strongest peak's least and greatest, each reached peak's most in a bin over the least, the
/// classes' memberships and strengths at those shares, and the reached peaks joining each class
/// strongest first while they are stronger than its mean.
TEST(Matcher, BoundsTheCoverageByTheReachedPeaksStrongestFirst) {
  const auto root = [](double value) { return std::pow(value, 0.25); };
  const auto pairs_of = [](std::initializer_list<double> intensities) {
    std::vector<Peak> peaks;
    for (double mz = 100.0; const double intensity : intensities) {
      peaks.push_back({mz, intensity});
      mz += 10.0;
    }
    return peaks;
  };
  // Three pairs at half the strongest and six at a twentieth; the strongest lies beyond reach.
  const std::vector<Peak> mixed = pairs_of({250, 250, 250, 25, 25, 25, 25, 25, 25});
  // Besides it, four unreached peaks at a quarter of it are major too, and weaker than the three:
  // those join the major class, which the six cannot.
  const double quarters = 1.0 + 4.0 * root(0.25);
  const double half = root(0.5 / 0.75);
  const double lost_with_quarters = 16.0 * quarters * 8.0 / (quarters + 3.0 * half);
  // Alone, the strongest is stronger than any reached peak can be, and nothing joins it.
  const double lost_alone = 16.0;
  // Two peaks reach the first bin, 250 and 10, and 200 the second; 110 is unreached. The strongest
  // is at least 250, the peak that stays where it stands, and at most 260; the three join in
  // turn, at their most: 260 and 200 over 250, lifted by damping.
  const double least_unreached = root(110.0 / 260.0);
  const double most_lifted = root(1.0 / 0.75);
  const double lost_shared = 16.0 * least_unreached * 4.0 /
                             (least_unreached + 2.0 * most_lifted + root(200.0 / 250.0 / 0.75));
  struct Case {
    const char* what;
    std::vector<Peak> query;
    std::vector<Peak> library;
    double library_precursor;
    double reached;  ///< each reached peak's intensity times its shifts
    double unreached;
    double matched_bins;
    double lost;
    double weight;
  };
  std::vector<Peak> with_quarters = mixed;
  with_quarters.push_back({705.0, 500.0});
  for (int i = 0; i < 4; ++i) with_quarters.push_back({715.0 + 10.0 * i, 125.0});
  std::vector<Peak> alone = mixed;
  alone.push_back({705.0, 500.0});
  // Six pairs whose shifted copies, 10 higher, reach the next query bin: none stays where it
  // stands, so the strongest may be as weak as the weak unreached peaks, which then may be major
  // or middling, and no class is sure to lose anything.
  std::vector<Peak> shifting = pairs_of({500, 500, 500, 500, 500, 500});
  for (int i = 0; i < 10; ++i) shifting.push_back({705.0 + 2.0 * i, 25.0});
  const std::vector<Case> cases = {
      {"strongest first", pairs_of({500, 500, 500, 500, 500, 500, 500, 500, 500}), with_quarters,
       900.0, 900.0, 1000.0, 9.0, lost_with_quarters, 16.0 * 5.0 + 16.0 * 3.0 + 8.0 * 6.0},
      {"while stronger than the mean", pairs_of({500, 500, 500, 500, 500, 500, 500, 500, 500}),
       alone, 900.0, 900.0, 500.0, 9.0, lost_alone, 16.0 + 16.0 * 3.0 + 8.0 * 6.0},
      {"sharing a bin",
       pairs_of({500, 500}),
       {{100.0, 250.0}, {100.004, 10.0}, {110.0, 200.0}, {705.0, 110.0}},
       900.0,
       460.0,
       110.0,
       2.0,
       lost_shared,
       16.0 + 16.0 * 3.0},
      {"with a shift", pairs_of({500, 500, 500, 500, 500, 500, 500}), shifting, 890.0, 6000.0,
       250.0, 7.0, 0.0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool shifts = c.library_precursor != 900.0;
    const SearchOptions options = shifts ? with_second_pass(plain_options()) : plain_options();
    Msms query{.peaks = c.query, .precursor = 900.0};
    Msms library{.peaks = c.library, .precursor = c.library_precursor};
    OwnedSpectrum query_record = query.record();
    OwnedSpectrum library_record = library.record();
    msms::Matcher matcher(*query_record, options);
    const double bound = bound_by_bars(matcher, *library_record);

    const double matched = c.reached / 0.75;
    const double cosine = std::sqrt(matched / (matched + c.unreached));
    // Precursors that agree count as a peak, but not in a search of any precursor.
    const double peaks = c.matched_bins + (shifts ? 0.0 : 1.0);
    const double confidence = peaks < 6.0 ? std::log(peaks) * 0.355 + 0.364 : 1.0;
    const double fraction = 1.0 - c.lost / c.weight;
    const double expected =
        100.0 * confidence * msms::discounted(cosine, std::pow(fraction, 0.875), peaks);
    EXPECT_NEAR(bound, expected, expected * 1e-6);
    EXPECT_LE(msms::Matcher(*query_record, options).match(*library_record).primary.score, bound);
  }
}

/// n pairs of equal peaks, the strongest of the library spectrum, and k weak library peaks beyond
/// the query's reach. The pairs can pair only where they stand and so measure the weak peaks as
/// middling, which the pairs join at the class's greatest strength. Were the weak ones the least
/// that the strongest can be, they could be major, and the bound would have no loss to take.
TEST(Matcher, BoundsTheCoverageByThePeaksThatPairOnlyWhereTheyStand) {
  for (const auto& [n, k] : {std::pair{6, 12}, {10, 30}, {3, 8}}) {
    SCOPED_TRACE(testing::Message() << n << ' ' << k);
    constexpr double kRelative = 0.05;
    Msms query{.precursor = 900.0};
    Msms library{.precursor = 900.0};
    for (int i = 0; i < n; ++i) {
      query.peaks.push_back({100.0 + 10.0 * i, 500.0});
      library.peaks.push_back({100.0 + 10.0 * i, 500.0});
    }
    for (int i = 0; i < k; ++i) library.peaks.push_back({705.0 + 2.0 * i, 500.0 * kRelative});
    OwnedSpectrum query_record = query.record();
    OwnedSpectrum library_record = library.record();
    msms::Matcher matcher(*query_record, plain_options());
    const double bound = bound_by_bars(matcher, *library_record);

    const double pairs = n;
    const double cosine = std::sqrt((pairs / 0.75) / (pairs / 0.75 + k * kRelative));
    const double peaks = pairs + 1.0;
    const double confidence = peaks < 6.0 ? std::log(peaks) * 0.355 + 0.364 : 1.0;
    const double strength = k * std::pow(kRelative, 0.25);
    const double lost = 8.0 * strength * (k + pairs) / (strength + 0.6688 * pairs);
    const double fraction = 1.0 - lost / (16.0 * pairs + 8.0 * k);
    const double expected =
        100.0 * confidence * msms::discounted(cosine, std::pow(fraction, 0.875), peaks);
    EXPECT_NEAR(bound, expected, expected * 1e-6);
    EXPECT_LE(msms::Matcher(*query_record, plain_options()).match(*library_record).primary.score,
              bound);
  }
}

}  // namespace
}  // namespace radida::test
