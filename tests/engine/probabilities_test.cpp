// Probabilities, and which hits count as one compound.
#include "engine/hits/probabilities.h"

#include <gmock/gmock.h>

#include <cmath>
#include <random>

#include "reference/probabilities.h"

namespace radida::engine {
namespace {

using testing::ElementsAre;

// Sets only the match, so the hits share no name or number and count as different compounds even
// when their matches are equal. Nothing here sorts them: pass the matches in descending order.
std::vector<Hit> different_compounds(const std::vector<std::int16_t>& matches) {
  std::vector<Hit> hits;
  for (const std::int16_t match : matches) hits.push_back({.values = {.scores = {match}}});
  return hits;
}

Hit compound(std::string name, std::int32_t id_word, bool from_main = false) {
  return {.name = {std::move(name)}, .id_word = id_word, .from_main = from_main};
}

template <typename Field>
std::vector<Field> all(const std::vector<Hit>& hits, Field Hit::*field) {
  std::vector<Field> values;
  for (const Hit& hit : hits) values.push_back(hit.*field);
  return values;
}

TEST(Probabilities, FollowTheDropsBetweenCompounds) {
  const struct {
    std::vector<std::int16_t> matches;
    // A drop of 5 instead of 0 moves the probabilities to 5360 and 4639 but leaves this value at
    // -140; a drop of 10 raises it to -102.
    std::int32_t top;
    // In ten-thousandths, with fractions dropped: 8117 and 1882 add up to 9999, not 10000.
    std::vector<std::int32_t> probabilities;
  } cases[] = {
      {{900}, 214, {10000}},
      {{700}, -309, {10000}},
      {{100}, -733, {10000}},
      {{0}, 0, {10000}},
      {{950, 900}, 165, {8117, 1882}},
      {{1000, 1000}, -140, {5000, 5000}},
      {{1000, 995}, -140, {5360, 4639}},
      {{1000, 990}, -102, {5721, 4278}},
      {{1000, 800, 200}, 2322, {9900, 99, 0}},
      {{1000, -10}, 316, {9900, 99}},
  };
  for (const auto& c : cases) {
    std::vector<Hit> hits = different_compounds(c.matches);
    const FirstHits firsts = first_hits_of_compounds(hits);
    assign_hit_probabilities(hits, firsts);
    EXPECT_EQ(top_hit_probability(hits, firsts), c.top);
    EXPECT_EQ(all(hits, &Hit::probability), c.probabilities);
  }
}

TEST(Probabilities, ReplicatesShareTheirCompoundsValueAndHideNoDrop) {
  std::vector<Hit> hits = different_compounds({950, 925, 900});
  // The hit at 925 belongs to index 0, so the one drop that counts is from 950 to 900, and the
  // results are those of {950, 900} above.
  const FirstHits firsts = {0, 0, 2};
  assign_hit_probabilities(hits, firsts);
  EXPECT_EQ(top_hit_probability(hits, firsts), 165);
  EXPECT_THAT(all(hits, &Hit::probability), ElementsAre(8117, 8117, 1882));
}

TEST(Probabilities, OfAnnotatedMsmsHitsComeFromTheirOdds) {
  std::vector<Hit> hits = {{.values = {.odds = 3, .replicates = 1}},
                           {.values = {.odds = 1, .replicates = 82}}};
  // The expected values share out 3 / (3 + 1) = 0.75, from the strongest odds, in the ratio 3 to
  // 1: 0.75 * 3/4 = 0.5625 and 0.75 * 1/4 = 0.1875.
  assign_msms_probabilities(hits, {0, 1});
  EXPECT_THAT(all(hits, &Hit::probability), ElementsAre(5625, 1875));

  // The fourth root of 81 triples the second hit's odds; a single spectrum changes nothing.
  weigh_odds_by_replicates(hits);
  assign_msms_probabilities(hits, {0, 1});
  EXPECT_THAT(all(hits, &Hit::probability), ElementsAre(3750, 3750));
}

/// Hit lists drawn at random: drops small and large, compounds that come back by name or by number.
TEST(Probabilities, AgreeWithASecondComputationOverEveryRowOfTheTables) {
  // The standard fixes the sequence of this generator, and remainders, unlike the standard
  // distributions, do not depend on the library, so a seed draws the same lists everywhere.
  std::minstd_rand draw(18);
  const auto below = [&](std::uint32_t n) { return static_cast<int>(draw() % n); };
  const std::string names[] = {"", "a", "b", "c", "d", "e", "f", "g"};
  const std::int32_t id_words[] = {0, 0, 0, 71432, 108883, -7, -8};
  reference::TableRows rows;
  int differing = 0;
  for (int list = 0; list < 4000; ++list) {
    std::vector<Hit> hits;
    std::vector<reference::RankedHit> ranked;
    int match = 1000 - below(1001);
    for (int n = 1 + below(12); n > 0; --n) {
      const std::string& name = names[below(std::size(names))];
      const std::int32_t id_word = id_words[below(std::size(id_words))];
      const bool from_main = below(2) == 0;
      Hit hit = compound(name, id_word, from_main);
      hit.values.scores.match = static_cast<std::int16_t>(match);
      hits.push_back(hit);
      ranked.push_back(
          {.match = match, .id_word = id_word, .from_catalogue_library = from_main, .name = name});
      // Matches never rise, which keeps the list ranked. About one drop in three can reach 259,
      // the others 11 at most, and the floor of 0 lets long lists end in ties.
      match = std::max(match - (below(3) == 0 ? below(260) : below(12)), 0);
    }
    const FirstHits firsts = first_hits_of_compounds(hits);
    assign_hit_probabilities(hits, firsts);
    const bool same =
        top_hit_probability(hits, firsts) == reference::top_hit_probability(ranked, &rows) &&
        all(hits, &Hit::probability) == reference::hit_probabilities(ranked, &rows);
    EXPECT_TRUE(same) << "list " << list;
    differing += same ? 0 : 1;
    ASSERT_LT(differing, 5);
  }
  // Each row of the tables must have been reached by some list, so another seed or fewer lists can
  // fail here even where all results agree.
  EXPECT_THAT(reference::unreached_rows(rows), testing::IsEmpty());
}

TEST(Probabilities, OfAnnotatedMsmsHitsAgreeWithASecondComputation) {
  std::minstd_rand draw(18);
  for (int list = 0; list < 500; ++list) {
    std::vector<Hit> hits;
    std::vector<double> odds;
    std::vector<std::int32_t> replicates;
    for (int n = 1 + static_cast<int>(draw() % 10); n > 0; --n) {
      hits.push_back(
          {.values = {.odds = std::pow(10.0, static_cast<double>(draw() % 900) / 100 - 3),
                      .replicates = static_cast<std::int32_t>(2 + draw() % 100)}});
      odds.push_back(hits.back().values.odds);
      replicates.push_back(hits.back().values.replicates);
    }
    FirstHits firsts(hits.size());
    std::vector<std::uint16_t> marks(hits.size(), 0);
    for (std::size_t i = 0; i < hits.size(); ++i) {
      // Taking over the previous hit's first, not its index, keeps each entry pointing at a hit
      // that points at itself: two repeats in a row give 0, 0, 0 and not 0, 0, 1.
      firsts[i] = i > 0 && draw() % 4 == 0 ? firsts[i - 1] : i;
      // Marks count from 1, as 0 means a hit that begins its compound: a repeat of the hit at
      // index 2 is marked 3.
      if (firsts[i] != i) marks[i] = static_cast<std::uint16_t>(firsts[i] + 1);
    }
    std::vector<Hit> weighed = hits;
    assign_msms_probabilities(hits, firsts);
    ASSERT_EQ(all(hits, &Hit::probability), reference::msms_hit_probabilities(odds, marks)) << list;
    weigh_odds_by_replicates(weighed);
    assign_msms_probabilities(weighed, firsts);
    ASSERT_EQ(all(weighed, &Hit::probability),
              reference::msms_hit_probabilities(reference::weighed_by_replicates(odds, replicates),
                                                marks))
        << list;
  }
}

TEST(SameCompound, GoesByNumberWhereNumbersCompareAndElseByName) {
  // A shared 71432 joins different names, and 71432 against 0 separates equal ones. Negative
  // numbers decide between two from_main hits; where neither is, -7 and -8 leave it to the names.
  // Two hits with neither name nor number stay apart.
  const struct {
    Hit earlier;
    Hit later;
    bool same;
  } cases[] = {
      {compound("a", 71432), compound("b", 71432, true), true},
      {compound("a", 71432), compound("a", 108883), false},
      {compound("a", 71432), compound("a", 0), false},
      {compound("a", -7, true), compound("b", -7, true), true},
      {compound("a", -7, true), compound("a", -8, true), false},
      {compound("a", -7, true), compound("a", 71432), true},
      {compound("a", -7), compound("b", -7), false},
      {compound("a", -7), compound("a", -8), true},
      {compound("", 0), compound("", 0), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_hits_of_compounds(std::vector{c.earlier, c.later})[1] == 0, c.same)
        << &c - cases;
  }
}

TEST(SameCompound, MarksPointAtTheFirstHitOfTheSameCharge) {
  std::vector<Hit> hits = {compound("x", 0), compound("a", 5), compound("b", 5), compound("a", 0),
                           compound("a", 5)};
  hits.back().charge = 2;
  group_hits(hits);
  // The first hit of a group carries its own position, counted from 1. The third hit joins the
  // second by number and the fourth by name; the last differs from the second only in charge,
  // which is enough to leave it alone with 0.
  EXPECT_THAT(all(hits, &Hit::mark), ElementsAre(0, 2, 2, 2, 0));
}

}  // namespace
}  // namespace radida::engine
