// The scores of matched spectra. The long figures come from a separate computation of the formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <random>

#include "msms/fixtures.h"
#include "msms/matching/fragment_reach.h"
#include "msms/scoring/intensity_classes.h"
#include "msms/scoring/score_bound.h"
#include "msms/scoring/statistics.h"
#include "msms/spectra/query.h"
#include "storage/spectrum/stored_number.h"

namespace radida::test {
namespace {

using std::sqrt;

/// Intensities in the query and in the library at one m/z; 0 for no peak.
using Intensities = std::vector<std::pair<double, double>>;

// Each entry takes the next m/z, 100, 110, 120 and so on, even when one side is 0. That side then
// gets no peak there, which leaves the other's unmatched. The default library precursor of 901
// earns no credit for agreement, so the scores come from the peaks alone.
msms::MatchResult match_intensities(const Intensities& peaks, const SearchOptions& options,
                                    double library_precursor = 901.0) {
  Msms query;
  Msms library{.precursor = library_precursor};
  for (double mz = 100; const auto& [in_query, in_library] : peaks) {
    if (in_query > 0) query.peaks.push_back({mz, in_query});
    if (in_library > 0) library.peaks.push_back({mz, in_library});
    mz += 10;
  }
  return match(query, library, options);
}

TEST(Score, DampsDominantPairsAndDiscountsUnmatchedPeaks) {
  // The six pairs go in front and so take m/z 100 to 150; the peaks of the case itself follow from
  // 160 on.
  const auto with_six_pairs = [](Intensities peaks) {
    peaks.insert(peaks.begin(), {{999, 800}, {300, 999}, {120, 40}, {60, 90}, {15, 2}, {400, 350}});
    return peaks;
  };
  const struct {
    const char* name;
    Intensities peaks;
    msms::PassScores expected;
  } cases[] = {
      {"one pair",
       {{999, 999}, {200, 0}, {0, 100}},
       {56.5217391, 95.3419210, 12.6275836, 87.0276087, 91.2794790}},
      {"two pairs",
       {{999, 999}, {200, 312}, {0, 50}},
       {96.1543042, 97.7584277, 57.7745895, 97.7584277, 99.6051800}},
      {"towering pair",
       {{999, 999}, {40, 20}, {5, 30}, {10, 2}, {60, 0}},
       {69.2825949, 99.1928661, 58.4004918, 96.4846330, 96.4846330}},
      {"strong strangers",
       with_six_pairs({{250, 0}, {30, 0}, {0, 150}, {0, 1}}),
       {83.4586229, 91.5027038, 79.1288033, 85.4071332, 88.1887703}},
      {"noisy query",
       with_six_pairs({{1, 0}, {2, 0}, {2.5, 0}, {30, 0}, {0, 150}}),
       {89.7600253, 91.5215218, 88.2869091, 90.7314182, 93.6096595}},
  };
  // The same figures must come out of both ways of matching, as no peak here has more than one
  // possible partner.
  for (const SearchOptions& options : {plain_options(), with_alignment(plain_options())}) {
    for (const auto& [name, peaks, expected] : cases) {
      const msms::PassScores scores = match_intensities(peaks, options).primary;
      for (const auto field :
           {&msms::PassScores::dot_product, &msms::PassScores::reverse, &msms::PassScores::score,
            &msms::PassScores::noise_corrected, &msms::PassScores::partial}) {
        EXPECT_NEAR(scores.*field, expected.*field, 1e-6) << name;
      }
    }
  }
}

TEST(Score, OfIdenticalSpectraGrowsWithTheirPeaks) {
  const auto score = [](std::size_t peaks, double library_precursor) {
    return match_intensities(Intensities(peaks, {400, 400}), plain_options(), library_precursor)
        .primary.score;
  };
  // The score of n identical peaks is 36.4 + 35.5 ln n. An agreeing precursor, at 900, counts like
  // one more peak, so one peak then scores as two would. Six peaks would give 100.008 and are held
  // at 100.
  EXPECT_NEAR(score(1, 901), 36.4, 1e-9);
  EXPECT_NEAR(score(1, 900), 36.4 + 35.5 * std::log(2), 1e-9);
  EXPECT_NEAR(score(5, 901), 36.4 + 35.5 * std::log(5), 1e-9);
  EXPECT_EQ(score(6, 901), 100);
}

TEST(Score, OfAPartialSpectrumOverlooksUnmatchedLibraryPeaks) {
  SearchOptions options = plain_options();
  options.rank_by_pss = true;
  const msms::MatchResult result = match_intensities({{999, 999}, {200, 0}, {0, 100}}, options);
  // The peaks are those of the case of one pair above. Ranking by the partial score raises that
  // figure and leaves the primary score at its 12.6275836.
  EXPECT_NEAR(result.partial_score, 26.2444682, 1e-6);
  EXPECT_NEAR(result.primary.score, 12.6275836, 1e-6);
}

TEST(IntensityClasses, SumEachClassOverAllPeaksAndTheMatchedOnesAlike) {
  // Of a strongest of 100: major, fading from major into middling, middling, fading from
  // middling into noise, noise twice, and one without weight, which does not count.
  const std::vector<std::pair<double, bool>> peaks = {{100.0, true}, {15.0, false}, {1.0, false},
                                                      {0.2, true},   {0.1, true},   {0.05, false},
                                                      {0.0, false}};
  std::vector<msms::LibraryPeak> library;
  std::vector<msms::BinState> bins;
  for (const auto& [weighted, matched] : peaks) {
    library.push_back({.weighted = weighted, .matched = matched});
    bins.push_back({.weighted = weighted, .matched = matched});
  }
  // Within a class a peak counts by the fourth root of its relative intensity, so weak peaks still
  // have a say.
  const auto root = [](double relative) { return std::sqrt(std::sqrt(relative)); };
  // The fades: 0.15 is half major, 0.002 two thirds noise.
  const double fade_major = (0.15 - 0.1) / 0.1;
  // Noise fades in from 0.003 down to 0.0015. The 0.002 peak is thus two thirds noise and one
  // third middling, and both parts enter the sums below.
  const double fade_noise = (0.003 - 0.002) / 0.0015;
  const double major_all = 1.0 + fade_major * root(0.15);
  const double middle_all =
      (1.0 - fade_major) * root(0.15) + root(0.01) + (1.0 - fade_noise) * root(0.002);
  // The 0.002 peak is the one matched peak with a middling part, so that third of it is all there
  // is.
  const double middle_matched = (1.0 - fade_noise) * root(0.002);
  const double noise_all = fade_noise * root(0.002) + root(0.001) + root(0.0005);
  const double noise_matched = fade_noise * root(0.002) + root(0.001);
  // A fading peak is split between its two classes, not counted twice: 1.5 major, 1.83 middling
  // and 2.67 noise add up to the 6 peaks that have weight.
  const double major_peaks = 1.0 + fade_major;
  const double middle_peaks = (1.0 - fade_major) + 1.0 + (1.0 - fade_noise);
  const double noise_peaks = fade_noise + 2.0;
  // Every class gives its matched share of intensity, weighted by its number of peaks times 16 for
  // major, 8 for middling and 1 for noise. The noise term is added further down because the two
  // fractions treat it differently.
  const double signal_sum =
      8.0 * middle_peaks * (middle_matched / middle_all) + 16.0 * major_peaks * (1.0 / major_all);
  const double signal_weight = 8.0 * middle_peaks + 16.0 * major_peaks;
  // Of the unmatched relative intensities, 0.15, 0.01 and 0.0005.
  const double cubes = 0.15 * 0.15 * 0.15 + 0.01 * 0.01 * 0.01 + 0.0005 * 0.0005 * 0.0005;
  const double fourth_powers =
      0.15 * 0.15 * 0.15 * 0.15 + 0.01 * 0.01 * 0.01 * 0.01 + 0.0005 * 0.0005 * 0.0005 * 0.0005;
  // These are the height and number of equal peaks that would have the same sums: for n peaks of
  // height h the sums are n h^3 and n h^4, which give back h and n. Here the 0.15 peak outweighs
  // the rest, so the result is about one peak of height 0.15.
  const double height = fourth_powers / cubes;
  const double count = cubes / (height * height * height);

  // The two kinds of input go into separate objects, each told the strongest intensity of 100, and
  // must end with the same sums.
  msms::IntensityClasses of_peaks(100.0);
  of_peaks.add(library);
  msms::IntensityClasses of_bins(100.0);
  of_bins.add(bins);
  for (const msms::IntensityClasses* classes : {&of_peaks, &of_bins}) {
    // The peak of intensity 0 is left out, so 6 of the 7 count.
    EXPECT_EQ(classes->peaks().all, 6.0);
    EXPECT_EQ(classes->peaks().matched, 3.0);
    EXPECT_DOUBLE_EQ(classes->noise_peaks().all, noise_peaks);
    EXPECT_DOUBLE_EQ(classes->noise_peaks().matched, fade_noise + 1.0);
    // Noise intensity is summed in the units of the input, neither relative nor rooted: 0.133 +
    // 0.1 + 0.05.
    EXPECT_DOUBLE_EQ(classes->noise_intensity().all, fade_noise * 0.2 + 0.1 + 0.05);
    EXPECT_DOUBLE_EQ(classes->noise_intensity().matched, fade_noise * 0.2 + 0.1);
    EXPECT_DOUBLE_EQ(
        classes->matched_fraction(),
        (signal_sum + noise_peaks * (noise_matched / noise_all)) / (signal_weight + noise_peaks));
    // Unmatched noise drops out here: the matched noise peaks, 2/3 + 1, stand both above and below
    // the line. The penalty checked next has height times count of about 0.15 and one whole
    // matched major peak, so it is 1.2 - sqrt(0.19), or 0.76, above its floor of 0.5.
    EXPECT_DOUBLE_EQ(classes->matched_fraction_above_noise(),
                     (signal_sum + fade_noise + 1.0) / (signal_weight + fade_noise + 1.0));
    // Of the major class, only the strongest peak is matched: a whole one.
    EXPECT_DOUBLE_EQ(classes->unmatched_penalty(5),
                     std::max(0.5, 1.2 - std::sqrt(height * count / 1.0 + 0.04)));
  }
}

/// A library m/z on either side of where it comes within reach of a query bin, or goes out of it:
/// the bound holds no score for it exactly when its bin is that far from none. Also for a shift to
/// a lower precursor that takes it below 0, which lies in the bin of 0 and so reaches a query peak
/// that lies nearly as low.
TEST(ScoreBound, FindsTheQueryBinsThatAnMzReachesUpToTheEdgesOfTheTolerance) {
  // The lowest query peak of the second lies within the tolerance of 0.
  for (const auto& [lowest, tolerance] : {std::pair{100.0, 1.0F}, std::pair{1.2, 150.0F}}) {
    SCOPED_TRACE(lowest);
    SearchOptions options = plain_options();
    options.msms.product_tolerance = {tolerance};
    const msms::Settings settings(options);
    // Two peaks 0.013 apart lie so close that their reaches can overlap, and the third stands
    // alone.
    OwnedSpectrum record =
        Msms{.peaks = {{lowest, 50.0}, {lowest + 0.013, 20.0}, {250.5, 999.0}}}.record();
    const msms::Query query(*record, options, settings);
    const msms::BinnedSpectrum& bins = query.exact_bins;
    const msms::BinAxis& axis = bins.axis();
    const msms::BinNumber reach = axis.reach();
    // The edges below are found as the least m/z of a bin, which marks a border only if bin
    // numbers rise with m/z.
    ASSERT_TRUE(msms::bins_rise_with_mz(axis));
    msms::ScoreBound bound(bins);
    // A library of a single fragment at the query's own precursor, so that a score above 0 can
    // come from this one m/z alone.
    const auto score_of = [&](double mz) {
      const std::vector<double> mzs = {mz};
      return bound.of_fragments(settings, query, {mzs, record->precursor_mz, 1});
    };
    // The expected answer is found by going through every bin of the query, without the search
    // that is under test.
    const auto near_a_bin = [&](double mz) {
      return std::ranges::any_of(bins.bins(), [&](const msms::Bin& other) {
        return std::abs(other.number - axis.bin(mz)) <= reach;
      });
    };
    // Makes sure that the second setting does reach below 0 and the first does not; otherwise the
    // negative values would test one outcome only.
    ASSERT_EQ(near_a_bin(-0.1), lowest < 50.0);
    for (const double mz : {-5.0, -0.1, -1e-9}) {
      EXPECT_EQ(score_of(mz) > 0.0, near_a_bin(mz)) << mz;
    }
    for (const msms::Bin& bin : bins.bins()) {
      // The first bin within reach and the first one past it. The double just below the start of
      // each falls in the bin before, so each border is tried from both sides. Past the far edge
      // the m/z may still be near the neighbouring peak, hence the check against near_a_bin
      // instead of a fixed answer.
      for (const msms::BinNumber edge : {bin.number - reach, bin.number + reach + 1}) {
        const double start = msms::least_mz_in_bin(axis, edge);
        for (const double mz : {std::nextafter(start, 0.0), start}) {
          EXPECT_EQ(score_of(mz) > 0.0, near_a_bin(mz)) << std::setprecision(17) << mz;
        }
      }
    }
  }
}

/// Each shift of a spectrum's peaks is searched from where its last peak was found, so the bound
/// must not depend on the order in which the peaks come: shifts down below m/z 0, none, and up.
TEST(ScoreBound, IsTheSameWhateverTheOrderOfTheLibraryPeaks) {
  const SearchOptions options = with_second_pass(plain_options());
  const msms::Settings settings(options);
  const Msms doubly_charged{
      .peaks = {{100.0, 50.0}, {100.013, 20.0}, {180.2, 300.0}, {250.5, 999.0}, {401.7, 80.0}},
      .precursor = 450.0,
      .charge = 2};
  OwnedSpectrum record = doubly_charged.record();
  const msms::Query query(*record, options, settings);
  // One bound serves all precursors and orders, so anything a call left behind for the next would
  // show as a differing score.
  msms::ScoreBound bound(query.exact_bins);
  std::mt19937 random(3);
  for (const double precursor : {10.0, 450.0, 700.0}) {
    std::vector<double> mzs;
    for (const Peak& peak : doubly_charged.peaks) {
      // Small offsets put library peaks beside each query peak on both sides, where being in or
      // out of reach is decided by little.
      for (const double offset : {-0.02, -0.009, 0.0, 0.011}) {
        mzs.push_back(peak.mz + offset);
        mzs.push_back(peak.mz + offset + 440.0);
      }
    }
    for (int i = 0; i < 30; ++i) mzs.push_back(std::uniform_real_distribution(1.0, 900.0)(random));
    std::ranges::sort(mzs);
    const auto of = [&](const std::vector<double>& order) {
      // The library has charge 2 like the query, so a precursor of 10, 450 or 700 differs from the
      // query's by 440, 0 or 250 in m/z.
      return bound.of_fragments(settings, query, {order, dbl_to_packed_f32(precursor), 2});
    };
    const double ascending = of(mzs);
    SCOPED_TRACE(precursor);
    // Without a score above 0, equal results for all orders would prove nothing.
    EXPECT_GT(ascending, 0.0);
    // Descending order makes each lookup go back from the last one found. The comparison is exact,
    // so even a rounding difference from another order of adding would fail.
    EXPECT_EQ(of(std::vector(mzs.rbegin(), mzs.rend())), ascending);
    for (int i = 0; i < 20; ++i) {
      std::ranges::shuffle(mzs, random);
      ASSERT_EQ(of(mzs), ascending);
    }
  }
}

TEST(PeptideScore, IsTheSameFromLabelsAndFromAnnotationWords) {
  // The options are copied because the loop inside changes them.
  for (SearchOptions options : {annotated_options(), with_alignment(annotated_options())}) {
    for (const bool with_evalue : {false, true}) {
      options.msms.evalue_scoring = with_evalue;
      for (const msms::MatchResult& result :
           {match(query_peptide(), library_peptide(), options),
            match_mzbin(query_peptide(), library_peptide(), options)}) {
        EXPECT_TRUE(result.annotated);
        EXPECT_EQ(result.primary.matched_peaks, 6U);
        EXPECT_NEAR(result.primary.dot_product, 86.892017, 1e-5);
        // The e-value changes the score but not the dot product. Its logarithm is 0 when it is
        // off. When on, the Poisson chance of six or more hits with 0.155 expected is 1.7085e-8,
        // and that of a rank sum at least one deviation low is 0.158655; the product gives about
        // -8.57.
        EXPECT_NEAR(result.primary.score, with_evalue ? 90.5201 : 71.9490, 1e-2);
        // Six hits where 1.2 x 8 x 15 / 927 are expected, with a rank sum one deviation low.
        EXPECT_NEAR(result.primary.log_evalue, with_evalue ? std::log10(1.7085e-8 * 0.158655) : 0,
                    1e-2);
      }
    }
  }
}

TEST(PeptideScore, UsesTheEvalueOnceInEachPass) {
  SearchOptions options = with_second_pass(annotated_options());
  options.msms.evalue_scoring = options.rank_by_pss = true;
  const msms::MatchResult result = match(query_peptide(), library_peptide(), options);
  // The score is the one a single pass gives with the e-value. Applied a second time when the
  // passes are merged, the e-value would move it away from 90.5201 and from the unshifted score.
  EXPECT_NEAR(result.primary.score, 90.5201, 1e-2);
  EXPECT_NEAR(result.unshifted.score, result.primary.score, 1e-9);
  EXPECT_GT(result.partial_score, result.primary.score);
}

TEST(PeptideScore, ForgivesIsotopePeaksThatFitThePattern) {
  // The extra peak goes in as the sixth so that the query stays in order of m/z.
  const auto dot_product_with = [](Peak extra) {
    Msms query = query_peptide();
    query.peaks.insert(query.peaks.begin() + 5, std::move(extra));
    return match(query, library_peptide(), annotated_options()).primary.dot_product;
  };
  // 392.185 is one isotope step, 1.003, above y3 at 391.182. At 220 the peak costs nothing: the
  // dot product is that of the query without it. At 900 it is too strong for an isotope, and at
  // 392.5 it is out of place, so both lower the result.
  EXPECT_NEAR(dot_product_with({392.185, 220}), 86.892017, 1e-5);
  EXPECT_LT(dot_product_with({392.185, 900}), 80);
  EXPECT_LT(dot_product_with({392.5, 220}), 86);
  EXPECT_NEAR(dot_product_with({392.185, 20}), 86.892017, 1e-5);  // too weak to be checked
}

TEST(PeptideScore, FilterKeepsPeptidesAndOtherSpectraApart) {
  Msms other = library_peptide();
  // A name without residues and charge makes the record no peptide, though its peaks stay the same
  // and still match.
  other.name = "compound";
  for (const bool annotation_off : {false, true}) {
    SearchOptions options = annotation_off ? plain_options() : annotated_options();
    EXPECT_TRUE(match(query_peptide(), other, options).matched());
    EXPECT_TRUE(match(query_peptide(), library_peptide(), options).matched());
    // With annotation on, the filter lets peptides through; with it off, it lets through the
    // others. Unfiltered, both matched under either setting, so a lost match is due to the filter.
    options.msms.peptide_filter = true;
    EXPECT_EQ(match(query_peptide(), other, options).matched(), annotation_off);
    EXPECT_EQ(match(query_peptide(), library_peptide(), options).matched(), !annotation_off);
    EXPECT_EQ(match_mzbin(query_peptide(), library_peptide(), options).matched(), !annotation_off);
  }
}

TEST(PeptideScore, ReportsReplicates) {
  SearchOptions options = annotated_options();
  Msms library = library_peptide();
  library.comment = "Consensus Nreps=14/20";
  // The count is reported just when replicates are weighed. Of 14/20 the number before the slash
  // is taken.
  EXPECT_EQ(match(query_peptide(), library, options).replicates, 0);
  options.msms.weigh_replicates = true;
  EXPECT_EQ(match(query_peptide(), library, options).replicates, 14);
  EXPECT_EQ(match(query_peptide(), library_peptide(), options).replicates, 2);
}

// The query's glycan has one more hexose, and so have the Y ions that keep it.
const Msms kGlycopeptide{.peaks = {{163.06, 100, "{H}"},
                                   {227.1, 200, "b2"},
                                   {276.2, 300, "y2"},
                                   {300.0, 50, "?"},
                                   {373.2, 100, "y3-H2O"},
                                   {391.2, 100, "y3"},
                                   {1131.5, 400, "Y1"},
                                   {1132.5, 200, "Y1+i"},
                                   {1334.6, 100, "Y2"}},
                         .precursor = 1000,
                         .charge = 2,
                         .name = "PEPTIDEK/2"};
// The precursor is 81 higher at charge 2, a mass difference of 162. Y1 moves by it from 1131.5 to
// 1293.5 and y2 from 276.2 to 438.2, so both are found only with the shift. Nothing stands at
// 1294.5 or 1496.6, where Y1+i and Y2 would go, and 700 and 1600 fit no library peak.
const Msms kGlycoform{.peaks = {{163.06, 100},
                                {227.1, 200},
                                {373.2, 100},
                                {438.2, 300},
                                {700, 100},
                                {1293.5, 400},
                                {1600, 200}},
                      .precursor = 1081,
                      .charge = 2};

TEST(Glycopeptide, CoverageCountsBackboneFragmentsOfBothPasses) {
  for (const SearchOptions& options :
       {annotated_options(1), with_alignment(annotated_options(1))}) {
    const msms::MatchResult result = match(kGlycoform, kGlycopeptide, with_second_pass(options));
    // The figures are peaks, peaks found, cuts and cuts found. The library has b2, y2, y3-H2O and
    // y3, four peaks at three cuts, as the last two share one. Unshifted, b2 and y3-H2O are found;
    // the shifted pass adds y2 and its cut.
    EXPECT_EQ(result.unshifted_coverage, (msms::FragmentCoverage{4, 2, 3, 2}));
    EXPECT_EQ(result.coverage, (msms::FragmentCoverage{4, 3, 3, 3}));
    EXPECT_EQ(match(kGlycoform, kGlycopeptide, options).coverage, result.unshifted_coverage);
  }
}

/// The shift's credit for agreeing precursors is the merged pass's alone: where the unshifted pass
/// has no Y ions to leave to the shifted one, its scores are those of the search without the shift.
TEST(Glycopeptide, UnshiftedScoresAreThoseOfTheSearchWithoutTheShift) {
  Msms backbone = kGlycopeptide;
  // The test for Y minds the case, so y2 and y3 stay, while Y1+i goes along with Y1 and Y2.
  std::erase_if(backbone.peaks, [](const Peak& peak) { return peak.label.starts_with('Y'); });
  for (const int level : {1, 2, 3}) {
    for (const bool aligned : {false, true}) {
      SCOPED_TRACE(testing::Message() << level << ' ' << aligned);
      SearchOptions options = annotated_options(static_cast<std::int8_t>(level));
      if (aligned) options = with_alignment(options);
      options.msms.exclude_precursor = options.msms.any_precursor = true;
      // Taken before the shift is switched on, so that the two searches differ in this one option.
      const msms::PassScores alone = match(kGlycoform, backbone, options).primary;
      options.msms.shifted_peaks = true;
      const msms::PassScores unshifted = match(kGlycoform, backbone, options).unshifted;
      // Two empty results would be equal as well, so the search must first have found something.
      EXPECT_GT(alone.score, 0.0);
      EXPECT_EQ(unshifted.dot_product, alone.dot_product);
      EXPECT_EQ(unshifted.reverse, alone.reverse);
      EXPECT_EQ(unshifted.score, alone.score);
      EXPECT_EQ(unshifted.noise_corrected, alone.noise_corrected);
      EXPECT_EQ(unshifted.partial, alone.partial);
      EXPECT_EQ(unshifted.matched_peaks, alone.matched_peaks);
    }
  }
}

TEST(Glycopeptide, GlycanSearchShiftsYIonsAndForgivesTheirIsotopes) {
  SearchOptions options = with_second_pass(annotated_options(2));
  // The 800 are 100 of {H}, 400 of Y1 and the strangers at 700 and 1600 with 100 and 200; the 600
  // matched by backbone fragments do not count. 300 of 800 is 37.5 percent, rounded to 38, and 400
  // of 800 is 50.
  const msms::MatchResult result = match(kGlycoform, kGlycopeptide, options);
  // Of two series one is found; of 800 in bins that count, 300 are unmatched and 400 are Y1.
  EXPECT_EQ(result.coverage, (msms::FragmentCoverage{2, 1, 38, 50}));
  // Peaks weigh m/z times intensity, with Y ions at their shifted m/z. Y2, expected at 1334.6 +
  // 162 = 1496.6, is missing and adds to the library's side. Y1+i is missing too but adds nothing.
  const double matched = 163.06 * 100 + 1293.5 * 400;
  EXPECT_NEAR(result.primary.reverse, cosine(matched, matched, matched + 1496.6 * 100), 1e-4);

  options.msms.no_glycan_figures = true;
  EXPECT_EQ(match(kGlycoform, kGlycopeptide, options).coverage,
            (msms::FragmentCoverage{1, 1, 1, 1}));
}

TEST(Statistics, AgreeWithTheExactFunctions) {
  for (const double x : {-2.0, -0.3, 0.0, 0.7, 4.0}) {
    // The ratio is checked because erfc(4) is about 1.5e-8: a difference that small would pass any
    // absolute tolerance used here.
    EXPECT_NEAR(msms::erfc_approx(x) / std::erfc(x), 1.0, 1.2e-7);
  }
  for (const double x : {0.5, 1.0, 7.0, 150.0})
    EXPECT_NEAR(msms::log_gamma(x), std::lgamma(x), 1e-9);
  // The chance of three or more is one less those of 0, 1 and 2, which are 1, 2 and 2 times
  // exp(-2).
  EXPECT_NEAR(msms::poisson_upper_tail(2.0, 3), 1 - 5 * std::exp(-2.0), 1e-9);
  EXPECT_EQ(msms::poisson_upper_tail(2.0, 0), 1.0);
  // The true value lies far below the smallest double, yet the result must stay above 0 so that
  // its logarithm is finite.
  EXPECT_GT(msms::poisson_upper_tail(0.01, 200), 0.0);
  // Six of eight ranks sum to 6 x 9 / 2 = 27 on average, with a variance of 6 x 2 x 9 / 12 = 9. So
  // 24 is one deviation of 3 low. With all eight taken, the sum can only be 36 and the variance is
  // 0, which must give 1 and not a division by zero.
  EXPECT_NEAR(msms::rank_sum_probability(24, 6, 8), 0.5 * std::erfc(1 / sqrt(2)), 1e-7);
  EXPECT_EQ(msms::rank_sum_probability(36, 8, 8), 1.0);
}

TEST(PeptideScore, TheHitOfAnIonIsTheFirstPairedOfEquallyStrongQueryPeaks) {
  // Aligned from its end back, y3 claims the query peak at 391 before the doubly charged y3 and b4,
  // which share the bin at 196, offer the equally strong one there. So both query peaks are hits,
  // as they are when the doubly charged peak is of another ion.
  const auto score_with = [](const char* doubly_charged) {
    // Only the label at 196.095 changes between the two calls; m/z and intensities are the same.
    Msms library = library_peptide();
    library.peaks = {{147.113, 250, "y1/0.0"}, {196.095, 300, doubly_charged},
                     {196.100, 300, "b4/0.0"}, {276.155, 450, "y2/0.0"},
                     {391.182, 999, "y3/0.0"}, {504.266, 600, "y4/0.0"}};
    Msms query = query_peptide();
    // The peaks at 196.097 and 391.182 are equally strong, so strength cannot decide which of them
    // is the hit of y3.
    query.peaks = {{147.113, 300}, {180.0, 50},    {196.097, 500}, {276.155, 400},
                   {391.182, 500}, {504.266, 700}, {620.0, 450}};
    SearchOptions options = with_alignment(annotated_options());
    // The hits enter the score through the e-value, so without it a lost hit could go unnoticed.
    options.msms.evalue_scoring = true;
    return match(query, library, options).primary.score;
  };
  EXPECT_NEAR(score_with("y3^2/0.0"), score_with("y5^2/0.0"), 1e-9);
}

}  // namespace
}  // namespace radida::test
