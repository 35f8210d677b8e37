// The match factors of unit-resolution spectra, against hand calculations and a plain model.
#include "engine/scoring/match_factors.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <random>

#include "engine/scoring/used_peaks.h"
#include "support/search_call.h"

namespace radida::engine {
namespace {

using test::spectrum_with;
using Peaks = std::vector<NominalPeak>;
using enum SearchLetter;

// Checks PeakComparison, which scores a query against library spectra, and count_used_peaks, which
// tells how many peaks take part. Small cases come first, with sums that can be redone by hand.
// Then Model computes the same factors by a slow walk over a map, and random spectra have to give
// equal results under five search letters. The compare helpers build a new PeakComparison for each
// call, so only the random test reuses one for several libraries.
MatchFactors compare(const SpectrumRecord& query, const SpectrumRecord& library,
                     const SearchOptions& options) {
  return PeakComparison(query, options).compute_match_factors(library, library.num_peaks);
}

MatchFactors compare(const Peaks& query, const Peaks& library, const SearchOptions& options) {
  return compare(*spectrum_with(query), *spectrum_with(library), options);
}

TEST(MatchFactors, SimilarityIsASquaredCosineOfRoots) {
  // The dot product is 30 x 20 + 10 x 10 = 700.
  const MatchFactors factors = compare({{40, 900}, {41, 100}, {50, 400}},
                                       {{40, 400}, {41, 100}, {60, 300}}, {.letter = Similarity});
  // The sums of abundances are 1400 and 800. The reverse factor leaves out the query's lone peak
  // at 50 (1400 - 400 = 1000), the partial factor the library's lone peak at 60 (800 - 300 = 500).
  EXPECT_DOUBLE_EQ(factors.match, 100.0 * 490000 / (1400 * 800));
  EXPECT_DOUBLE_EQ(factors.reverse, 100.0 * 490000 / (1000 * 800));
  EXPECT_DOUBLE_EQ(factors.partial, 100.0 * 490000 / (1400 * 500));
  EXPECT_EQ(factors.matched_peaks, 2);
}

TEST(MatchFactors, IdentityWeighsByMzAndBlendsInTheRatios) {
  // Dot product 10 x 600 + 20 x 100; one ratio, (10 / 20) / (10 / 30), for two shared peaks.
  const double cosine = 100.0 * 8000 * 8000 / (11000.0 * 6000);
  // One ratio against two shared peaks gives the ratios a share of 1 / (1 + 2). The ratio 1.5
  // counts as its inverse, so the result is 96.97 x 2/3 + 66.67 / 3 = 86.87.
  EXPECT_NEAR(compare({{10, 900}, {20, 100}}, {{10, 400}, {20, 100}}, {.letter = Identity}).match,
              cosine * 2 / 3 + (100 / 1.5) / 3, 1e-9);
  // A peak in between parts the two, though the reverse match does not count it.
  EXPECT_NEAR(
      compare({{10, 900}, {15, 50}, {20, 100}}, {{10, 400}, {20, 100}}, {.letter = Identity})
          .reverse,
      cosine, 1e-9);
}

TEST(MatchFactors, TakesUnscaledAndDisorderedPeaksOfAHost) {
  EXPECT_DOUBLE_EQ(compare({{40, 9'000'000}, {70'000, 1'000'000}}, {{40, 900}, {70'000, 100}},
                           {.letter = Similarity})
                       .match,
                   100.0);
  // The query peak pairs with only one of the four equal library peaks, while all four enter the
  // library's sum: 100 x 100² / (100 x 400) = 25.
  EXPECT_DOUBLE_EQ(
      compare({{40, 100}}, {{40, 100}, {40, 100}, {40, 100}, {40, 100}}, {.letter = Similarity})
          .match,
      25.0);
  // Only the upper bound is checked here: neither the order of the peaks nor the largest possible
  // values may push a factor beyond 100.
  EXPECT_LE(compare({{90, 100}, {UINT32_MAX, UINT32_MAX}, {40, 100}}, {{40, 100}, {90, 100}},
                    {.letter = Identity})
                .match,
            100.0);
}

TEST(UsedPeaks, CutsTheHeavyEndOnlyUnderALimit) {
  const OwnedSpectrum spectrum = spectrum_with({{40, 999}, {50, 3}, {60, 500}});
  EXPECT_EQ(count_used_peaks({.min_abundance = {900}}, *spectrum), 3);
  EXPECT_EQ(count_used_peaks({.max_mz = {59}}, *spectrum), 2);
  // The limit takes off the peak at 60; the one at 50 is then last and, with 3 against 3.5, goes
  // too. In the first case no limit is set, so the weak peak stays.
  EXPECT_EQ(count_used_peaks({.min_abundance = {3.5, true}, .max_mz = {59}}, *spectrum), 1);
  // A limit below the first peak cuts nothing, rather than leaving an empty spectrum.
  EXPECT_EQ(count_used_peaks({.max_mz = {39}}, *spectrum), 3);
}

/// The definition, written down without regard to speed: one list of pairs, walked once.
class Model {
 public:
  Model(const SpectrumRecord& query, const SpectrumRecord& library, const SearchOptions& options)
      : letter_(options.letter), precursor_(options.search_mass) {
    const long mass = options.search_mass;
    const long weight = library.mw;
    // Moves the query so that equal losses meet at one m/z. With a mass of 80 and a weight of 100,
    // the query peak at 62 lands on 82, both 18 below their precursor.
    const long shift = letter_ == NeutralLoss ? weight - mass : 0;
    for (const NominalPeak peak : test::nominal_peaks_of(query))
      pairs_[peak.mz + shift].first = peak.abundance;
    for (const NominalPeak peak : test::nominal_peaks_of(library))
      pairs_[peak.mz].second = peak.abundance;

    const long query_first = query.mz[0];
    const long library_first = library.mz[0];
    const auto option = static_cast<long>(options.min_mz.value);
    // A positive option is the start itself, and 0 starts at the larger of the two first peaks. A
    // negative one is a wish held between the two: -40 gives 40 for first peaks at 35 and 45, but
    // 42 for 42 and 45.
    long start = option > 0 ? option : std::max(query_first, library_first);
    if (option < 0) start = std::clamp(-option, std::min(query_first, library_first), start);
    if (letter_ == NeutralLoss) {
      // The start is turned into a loss and counted down from the library's weight. With mass 80,
      // weight 100 and first peaks at 40 and 45, the largest losses are 40 and 55; the smaller one
      // gives a start of 60.
      start = weight - (option == 0 ? std::min(weight - library_first, mass - query_first)
                                    : std::min(mass, weight) - start);
    }
    pairs_.erase(pairs_.begin(), pairs_.lower_bound(start));
    // Has to follow the erase, since only peaks that are left count. An empty map makes all
    // factors 0.
    if (letter_ == NeutralLoss && !both_have_peaks_below(weight)) pairs_.clear();

    query_floor_ = library_floor_ = std::max(1.0, options.min_abundance.value);
    if (options.relative_floor) {
      const double weakest =
          std::ranges::min(test::nominal_peaks_of(query), {}, &NominalPeak::abundance).abundance;
      query_floor_ = 1;
      // The floor is a percentage of the query's weakest peak, cut to a whole number and at least
      // 1: 150 percent of 12 gives 18, but 8 percent of 12 gives 1.
      library_floor_ = std::max(1.0, std::trunc(options.min_abundance.value / 100 * weakest));
    }
  }

  // Good for one call per Model, as the sums in the members are not reset.
  MatchFactors factors() {
    double at_precursor = 0;
    for (auto [mz, pair] : pairs_) {
      auto [q, l] = pair;
      // The precursor peak stays out of all sums and acts only through the scale of the match
      // factor below: 0.5 if the library lacks it, 1 if its abundance there is 999.
      if (letter_ == MsmsInEi && mz == precursor_) {
        at_precursor = l;
        continue;
      }
      // A library peak above the precursor that the query lacks counts a tenth. This comes before
      // the floor test, so such a peak needs more than ten times the floor to be counted.
      if (letter_ == MsmsInEi && mz > precursor_ && q == 0) l /= 10;
      // One side above its floor is enough to keep the pair, and an abundance equal to the floor
      // is not above it.
      if (q > query_floor_ || l > library_floor_)
        add(is_identity(letter_) ? static_cast<double>(mz) : 1.0, q, l);
    }
    const double scale =
        letter_ == MsmsInEi ? 0.5 + 0.5 * std::sqrt(at_precursor) / std::sqrt(999.0) : 1.0;
    return {score(all_) * scale, score(reverse_), score(partial_), matched_};
  }

 private:
  using Pair = std::pair<double, double>;

  bool both_have_peaks_below(long mz) const {
    const auto end = pairs_.lower_bound(mz);
    return std::any_of(pairs_.begin(), end,
                       [](const auto& entry) { return entry.second.first > 0; }) &&
           std::any_of(pairs_.begin(), end,
                       [](const auto& entry) { return entry.second.second > 0; });
  }

  double amount(double abundance) const {
    return letter_ == MsmsInEi ? std::sqrt(abundance) : abundance;
  }
  double root(double abundance) const { return std::sqrt(amount(abundance)); }

  void add(double m, double q, double l) {
    // The three factors differ only in these sums. They share one dot product, to which a peak
    // without a partner would add nothing.
    for (auto [sums, applies] : {std::pair{&all_, true}, {&reverse_, l > 0}, {&partial_, q > 0}}) {
      if (applies) *sums = {sums->first + m * amount(q), sums->second + m * amount(l)};
    }
    if (q > 0 && l > 0) {
      dot_ += root(q) * root(l) * m;
      ++matched_;
    }
    // A ratio needs two shared pairs in a row. Taking the smaller of ratio and inverse keeps it at
    // 1 or below, whichever spectrum rises faster.
    if (is_identity(letter_) && q * l * previous_.first * previous_.second > 0) {
      const double ratio = (root(l) / root(previous_.second)) / (root(q) / root(previous_.first));
      ratio_sums_ = {ratio_sums_.first + std::min(ratio, 1 / ratio) * m, ratio_sums_.second + m};
      ++ratios_;
    }
    // Unshared peaks are remembered too, and so part their neighbours. Pairs skipped in factors()
    // do not get here and part nothing.
    previous_ = {q, l};
  }

  double score(Pair sums) const {
    // Without a shared peak a sum may be 0, so this return also avoids dividing by it.
    if (matched_ == 0) return 0;
    const double cosine = 100 * (dot_ * dot_) / (sums.first * sums.second);
    const double share = static_cast<double>(ratios_) / (ratios_ + matched_);
    return ratios_ == 0
               ? cosine
               : (1 - share) * cosine + share * (100 * ratio_sums_.first / ratio_sums_.second);
  }

  SearchLetter letter_;
  long precursor_;
  double query_floor_;
  double library_floor_;
  std::map<long, Pair> pairs_;
  // A pair starts as zeros, so the first peak has no predecessor to form a ratio with.
  Pair all_, reverse_, partial_, ratio_sums_, previous_;
  double dot_ = 0;
  int matched_ = 0;
  int ratios_ = 0;
};

/// Dense enough for many shared peaks, and with many of them near the floors.
OwnedSpectrum random_spectrum(std::mt19937& random) {
  const auto below = [&](std::uint32_t end) { return static_cast<std::uint32_t>(random() % end); };
  Peaks peaks;
  std::uint32_t mz = 30 + below(20);
  // Steps of 1 or 2 keep the m/z values ascending and free of duplicates, for 1 to 40 peaks.
  for (std::uint32_t left = 1 + below(40); left > 0; --left, mz += 1 + below(3) / 2) {
    peaks.push_back({mz, 1 + below(below(3) == 0 ? 12 : 999)});
  }
  return spectrum_with(peaks, 35 + below(60));
}

TEST(MatchFactors, EqualTheDefinitionToTheLastBit) {
  std::mt19937 random(20);
  int related = 0;
  for (int round = 0; round < 600; ++round) {
    const OwnedSpectrum query = random_spectrum(random);
    const SearchOptions options{
        .letter = std::array{QuickIdentity, Identity, Similarity, NeutralLoss, MsmsInEi}[round % 5],
        .relative_floor = random() % 4 == 0,
        .search_mass = query->mw,
        .min_abundance = {std::array{0.0, 1.0, 8.0, 150.0}[random() % 4]},
        .min_mz = {std::array{0.0, 1.0, 45.0, -40.0}[random() % 4]},
    };
    // One comparison serves several spectra, so that anything it carries over would show.
    PeakComparison comparison(*query, options);
    for (int i = 0; i < 5; ++i) {
      const OwnedSpectrum library = random_spectrum(random);
      const MatchFactors expected = Model(*query, *library, options).factors();
      // FieldsAre compares the doubles exactly, so even reordering the arithmetic on one side can
      // make this fail.
      ASSERT_THAT(comparison.compute_match_factors(*library, library->num_peaks),
                  testing::FieldsAre(expected.match, expected.reverse, expected.partial,
                                     expected.matched_peaks))
          << "round " << round;
      related += expected.matched_peaks > 3 ? 1 : 0;
    }
  }
  // Guards against a test that passes on empty matches: of 3000 comparisons, over 1000 must share
  // more than three peaks.
  EXPECT_GT(related, 1000);
}

TEST(MatchFactors, AnMsmsQueryNamesItsPrecursorInThreeWays) {
  OwnedSpectrum query = spectrum_with({{50, 999}}, 100);
  const OwnedSpectrum library = spectrum_with({{50, 999}, {100, 999}});
  const auto finds_precursor = [&](SearchOptions options) {
    options.letter = MsmsInEi;
    // Nearly 100 is reached only if the library peak at 100 is taken as the precursor. Otherwise
    // it counts as an unmatched peak and the scale drops as well.
    return compare(*query, *library, options).match > 99.9;
  };
  EXPECT_TRUE(finds_precursor({}));
  EXPECT_FALSE(finds_precursor({.search_mass = 120}));
  EXPECT_TRUE(finds_precursor({.search_mass = 120, .use_query_precursor = true}));
  // Once set, the query's own precursor_mz decides: 10050 still names the peak at 100, 10051 no
  // longer does.
  query->precursor_mz = 10050;
  EXPECT_TRUE(finds_precursor({}));
  query->precursor_mz = 10051;
  EXPECT_FALSE(finds_precursor({}));
}

}  // namespace
}  // namespace radida::engine
