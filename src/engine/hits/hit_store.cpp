// Keeps the best hits of a search.
#include "engine/hits/hit_store.h"

#include <algorithm>

namespace radida::engine {
namespace {

/// One number that falls as the scores rise, the first of them mattering most.
std::uint64_t falling_key(std::int16_t first, std::int16_t second, std::int16_t third = 0) {
  const auto falling = [](std::int16_t score) {
    // The difference runs from 0 to 65535 even for negative scores, so each part fits its 16 bits
    // and cannot spill into the next.
    return static_cast<std::uint64_t>(INT16_MAX - score);
  };
  return falling(first) << 32 | falling(second) << 16 | falling(third);
}

}  // namespace

HitStore::HitStore(std::size_t capacity, HitOrder order) : capacity_(capacity), order_(order) {
  // Reserving ahead keeps pointers from admit() valid while the store fills up.
  hits_.reserve(capacity);
  heap_.reserve(capacity);
}

// The heap has its worst entry in front, so a full store needs one comparison to refuse a hit. A
// better one takes over the worst one's slot, where fields other than the locator and values keep
// their old contents until the caller sets them.
Hit* HitStore::admit(Locator locator, const HitValues& values) {
  const Rank rank = rank_of(locator, values.scores);
  if (!full()) {
    heap_.push_back({rank, hits_.size()});
    hits_.emplace_back();
  } else if (!heap_.empty() && rank < heap_.front().rank) {
    std::ranges::pop_heap(heap_);
    heap_.back().rank = rank;
  } else {
    return nullptr;
  }
  // The slot must be read before push_heap moves the entry away from the back.
  Hit& hit = hits_[heap_.back().slot];
  std::ranges::push_heap(heap_);
  hit.locator = locator;
  hit.values = values;
  return &hit;
}

std::vector<Hit> HitStore::take_ranked(std::size_t most) && {
  std::ranges::sort(heap_);
  heap_.resize(std::min(heap_.size(), most));
  std::vector<Hit> ranked;
  ranked.reserve(heap_.size());
  for (const Entry& entry : heap_) ranked.push_back(std::move(hits_[entry.slot]));
  return ranked;
}

HitStore::Rank HitStore::rank_of(Locator locator, const Scores& scores) const {
  // The number of hits held stands in for the scores in Candidates order: earlier arrivals rank
  // first, and a full store admits no more.
  Rank rank{hits_.size(), locator.library, static_cast<std::int32_t>(locator.position)};
  switch (order_) {
    case HitOrder::Match:
      rank.scores = falling_key(scores.match, scores.ranking_reverse);
      break;
    case HitOrder::Reverse:
      rank.scores = falling_key(scores.reverse, scores.partial, scores.match);
      break;
    case HitOrder::Partial:
      rank.scores = falling_key(scores.partial, scores.reverse, scores.match);
      break;
    case HitOrder::Candidates:
      break;
  }
  return rank;
}

}  // namespace radida::engine
