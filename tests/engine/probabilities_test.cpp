// Probabilities, and which hits count as one compound.
#include "engine/hits/probabilities.h"

#include <gmock/gmock.h>

namespace radida::engine {
namespace {

using testing::ElementsAre;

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
    std::int32_t top;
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
  const FirstHits firsts = {0, 0, 2};
  assign_hit_probabilities(hits, firsts);
  EXPECT_EQ(top_hit_probability(hits, firsts), 165);
  EXPECT_THAT(all(hits, &Hit::probability), ElementsAre(8117, 8117, 1882));
}

TEST(Probabilities, OfAnnotatedMsmsHitsComeFromTheirOdds) {
  std::vector<Hit> hits = {{.values = {.odds = 3, .replicates = 1}},
                           {.values = {.odds = 1, .replicates = 82}}};
  assign_msms_probabilities(hits, {0, 1});
  EXPECT_THAT(all(hits, &Hit::probability), ElementsAre(5625, 1875));

  // The fourth root of 81 triples the second hit's odds; a single spectrum changes nothing.
  weigh_odds_by_replicates(hits);
  assign_msms_probabilities(hits, {0, 1});
  EXPECT_THAT(all(hits, &Hit::probability), ElementsAre(3750, 3750));
}

TEST(SameCompound, GoesByNumberWhereNumbersCompareAndElseByName) {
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
  EXPECT_THAT(all(hits, &Hit::mark), ElementsAre(0, 2, 2, 2, 0));
}

}  // namespace
}  // namespace radida::engine
