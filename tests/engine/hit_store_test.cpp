// Keeping and ranking the best hits.
#include "engine/hits/hit_store.h"

#include <gmock/gmock.h>

#include <random>
#include <tuple>

namespace radida::engine {
namespace {

// Checks HitStore against a plain model: every hit goes both into the store and into a vector,
// which is then sorted by this key and cut to the same length. Scores are negated so that an
// ascending sort puts the best first, and remaining ties go to the lower library, then the lower
// position. Candidates order has no key, as hits then stay in the order of admission.
auto sort_key(const Hit& hit, HitOrder order) {
  const Scores& s = hit.values.scores;
  std::tuple<int, int, int> scores{-s.match, -s.ranking_reverse, 0};
  if (order == HitOrder::Reverse) scores = {-s.reverse, -s.partial, -s.match};
  if (order == HitOrder::Partial) scores = {-s.partial, -s.reverse, -s.match};
  return std::tuple(scores, +hit.locator.library, +hit.locator.position);
}

TEST(HitStore, KeepsWhatSortingEverythingWould) {
  std::mt19937 random(5);
  // Few values, some of them negative, so that every tie is broken somewhere.
  const auto score = [&] {
    return static_cast<std::int16_t>(static_cast<int>(random() % 4) * 300 - 50);
  };
  for (const HitOrder order :
       {HitOrder::Match, HitOrder::Reverse, HitOrder::Partial, HitOrder::Candidates}) {
    for (const std::uint32_t count : {60, 100, 1000}) {
      HitStore store(100, order);
      std::vector<Hit> all;
      for (std::uint32_t i = 0; i < count; ++i) {
        // 1009 is prime and count stays below it, so the first numbers are all distinct (0, 856,
        // 703, ...) and no two hits tie completely.
        const Hit hit{.locator = {i * 7919 % 1009, 0, static_cast<std::int8_t>(random() % 3)},
                      .values = {.scores = {score(), score(), score(), score()}},
                      .id_word = static_cast<std::int32_t>(i)};
        all.push_back(hit);
        // A refused hit yields null; id_word marks the kept ones for the comparison below.
        if (Hit* kept = store.admit(hit.locator, hit.values)) kept->id_word = hit.id_word;
      }
      if (order != HitOrder::Candidates)
        std::ranges::sort(all, {}, [&](const Hit& hit) { return sort_key(hit, order); });
      all.resize(std::min<std::size_t>(count, 90));
      EXPECT_TRUE(std::ranges::equal(std::move(store).take_ranked(90), all, {}, &Hit::id_word,
                                     &Hit::id_word));
    }
  }
}

}  // namespace
}  // namespace radida::engine
