// The probabilities of real hit lists, against those that the tables give when worked out anew.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <random>

#include "corpus/libraries.h"
#include "corpus/main.h"
#include "formats/spectrum_file.h"
#include "reference/probabilities.h"
#include "support/search_call.h"

namespace radida::test {
namespace {

using reference::RankedHit;

std::vector<std::string> skeletons_in(std::string_view file) {
  auto spectra = formats::SpectrumFile::open(corpus().file(file)).value();
  OwnedSpectrum record(kAllBuffers);
  std::vector<std::string> skeletons;
  while (spectra.read_next({}, *record) == formats::Entry::Spectrum) {
    skeletons.emplace_back(skeleton_of(*record));
  }
  return skeletons;
}

/// All that a host learns of each hit, from a library of user spectra (so no catalogue numbers).
std::vector<RankedHit> ranked_hits(const Host& host, const SearchCall& call, std::size_t count) {
  const std::vector<std::string> names = call.names();
  OwnedSpectrum library(kAllBuffers);
  std::vector<RankedHit> hits;
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(host.read(call.locators[i], *library), RADIDA_OK);
    hits.push_back({.match = call.scores[i],
                    .id_word = call.numbers[i],
                    .name = names[i],
                    .charge = library->charge});
  }
  return hits;
}

/// Counts the hit lists that differ, and shows the first few.
class Differences {
 public:
  template <typename Value>
  void compare(std::string_view what, const Value& got, const Value& expected,
               const std::vector<RankedHit>& hits) {
    ++compared_;
    if (got == expected) return;
    if (++count_ <= kShown) {
      std::vector<std::int32_t> matches;
      for (const RankedHit& hit : hits) matches.push_back(hit.match);
      ADD_FAILURE() << what << ": " << testing::PrintToString(got) << " where "
                    << testing::PrintToString(expected) << " belongs to the matches "
                    << testing::PrintToString(matches);
    }
  }
  int count() const { return count_; }
  int compared() const { return compared_; }
  /// The first few tell what is wrong.
  bool enough() const { return count_ >= kShown; }

 private:
  static constexpr int kShown = 5;
  int count_ = 0;
  int compared_ = 0;
};

TEST(RealHitProbabilities, OfIdentitySearchesFollowTheTables) {
  const TempFolder temp;
  const Host host({write_ei_library(temp / "ei")});
  const std::vector<std::string> compounds = skeletons_in("ei-library.msp");
  const std::vector<Locator> library = all_spectra(host);
  ASSERT_EQ(library.size(), compounds.size());

  auto queries = formats::SpectrumFile::open(corpus().file("ei-queries.msp")).value();
  SearchCall call(host, RADIDA_IDENTITY, OwnedSpectrum(kAllBuffers));
  call.request.options.min_mz = -1;
  call.request.options.min_abundance = 1;
  // Candidates drawn at random, in small sets too, so that the best of them match badly as well.
  std::minstd_rand draw(18);
  constexpr std::size_t kDrawn[] = {4, 40, 160};
  reference::TableRows rows;
  Differences differences;
  for (int query = 0; queries.read_next({}, *call.query) == formats::Entry::Spectrum; ++query) {
    const std::string_view compound = skeleton_of(*call.query);
    std::vector<Locator> replicates;
    std::vector<Locator> others;
    for (std::size_t i = 0; i < library.size(); ++i) {
      (compound == compounds[i] ? replicates : others).push_back(library[i]);
    }
    for (const bool with_replicates : {true, false}) {
      std::vector<Locator> candidates = with_replicates ? replicates : std::vector<Locator>{};
      for (std::size_t n = kDrawn[query % std::size(kDrawn)]; n > 0; --n) {
        candidates.push_back(others[draw() % others.size()]);
      }
      for (const char letter : {RADIDA_QUICK_IDENTITY, RADIDA_IDENTITY}) {
        call.request.options.search_letter = static_cast<std::uint8_t>(letter);
        ASSERT_EQ(call.run(RADIDA_COMPARE, candidates), RADIDA_OK);
        const auto count = static_cast<std::size_t>(call.request.count);
        const std::vector<RankedHit> hits = ranked_hits(host, call, count);
        differences.compare("top-hit probability",
                            static_cast<std::int32_t>(call.request.top_probability),
                            reference::top_hit_probability(hits, &rows), hits);
        differences.compare("probabilities", call.filled(call.probabilities),
                            reference::hit_probabilities(hits, &rows), hits);
        ASSERT_FALSE(differences.enough());
      }
    }
  }
  fmt::print("{} of {} probabilities of identity hit lists differ\n", differences.count(),
             differences.compared());
  EXPECT_EQ(differences.count(), 0);
  EXPECT_THAT(reference::unreached_rows(rows), testing::IsEmpty());
}

/// The hit list's marks: the first hit of a group points at itself.
std::vector<std::uint16_t> host_marks(std::vector<std::uint16_t> marks) {
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i] != 0) marks[marks[i] - 1U] = marks[i];
  }
  return marks;
}

/// Whether the decimal logarithm of the odds is that of a match that rounds down to the hit's match
/// factor: one on the straight line, or a perfect or an empty match with odds of their own.
bool fits_match_factor(float log_odds, std::int32_t match, bool evalue_constants) {
  constexpr double kPerfect = 99.95;
  // Below the smallest step that any of the constants makes, above what a float keeps.
  const double rounding = 1e-7 + 1.2e-7 * std::abs(log_odds);
  const auto near = [&](double percent) {
    return std::abs(log_odds - reference::msms_log_odds(percent, evalue_constants)) <= rounding;
  };
  const double low = match / 10.0;
  const double high = (match + 1) / 10.0;
  if ((match == 0 && near(0.0)) || (high > kPerfect && near(100.0))) return true;
  if (low >= kPerfect) return false;
  // The straight line rises, and reaches none of its ends.
  const double lowest = reference::msms_log_odds(std::max(low, 1e-12), evalue_constants);
  const double highest =
      reference::msms_log_odds(std::min(high, kPerfect - 1e-12), evalue_constants);
  return lowest - rounding <= log_odds && log_odds <= highest + rounding;
}

TEST(RealHitProbabilities, OfMsmsSearchesFollowTheChainAndTheOdds) {
  const TempFolder temp;
  const Host host({write_msms_library(temp / "msms")});
  Differences differences;
  int hits_seen = 0;
  for (const bool evalue_constants : {false, true}) {
    SCOPED_TRACE(evalue_constants);
    auto queries = formats::SpectrumFile::open(corpus().file("msms-queries.msp")).value();
    SearchCall call(host, RADIDA_MSMS, OwnedSpectrum(kAllBuffers));
    // A window of half a unit lets many spectra of other compounds in.
    const radida_search_options options{
        .search_letter = RADIDA_MSMS,
        .min_mz = 1,
        .msms_flags = RADIDA_ANNOTATION_OFF,
        .precursor_tolerance = 50,
        .product_tolerance = 1,
        .precursor_mode = RADIDA_PRECURSOR_ONE_PASS | RADIDA_PRECURSOR_WINDOW,
        .col_tf_query = 1,
        .evalue_scoring = evalue_constants ? std::uint8_t{1} : std::uint8_t{0},
        .prefilter_code = 2};
    while (queries.read_next({}, *call.query) == formats::Entry::Spectrum) {
      call.request.options = options;
      ASSERT_EQ(call.run(RADIDA_CHOOSE_COLUMNS), RADIDA_OK);
      call.request.count = 0;
      ASSERT_EQ(call.run_one_pass(), RADIDA_OK);
      const std::vector<float> log_odds = call.column("T/F-qry");
      ASSERT_EQ(log_odds.size(), static_cast<std::size_t>(call.request.count));
      const std::size_t count = std::ranges::find(log_odds, 0.0F) - log_odds.begin();
      const std::vector<RankedHit> hits = ranked_hits(host, call, count);
      const std::vector<std::uint16_t> marks = reference::group_marks(hits);
      const auto first = [&](const auto& array) {
        return std::vector(array.begin(), array.begin() + static_cast<std::ptrdiff_t>(count));
      };
      differences.compare("probabilities", first(call.probabilities),
                          reference::grouped_hit_probabilities(hits, marks), hits);
      differences.compare("marks", first(call.marks), host_marks(marks), hits);
      ASSERT_FALSE(differences.enough());
      for (std::size_t i = 0; i < count; ++i) {
        ++hits_seen;
        ASSERT_TRUE(fits_match_factor(log_odds[i], hits[i].match, evalue_constants))
            << "match factor " << hits[i].match << " with the logarithm of odds " << log_odds[i];
      }
    }
  }
  fmt::print("{} of {} MS/MS hit lists differ, of {} hits\n", differences.count(),
             differences.compared(), hits_seen);
  EXPECT_EQ(differences.count(), 0);
}

}  // namespace
}  // namespace radida::test
