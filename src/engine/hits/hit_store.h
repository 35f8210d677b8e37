// Keeps the best hits of a search, however many spectra it compares.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/hits/hit.h"

namespace radida::engine {

/// Hits that tie on all scores go by library, then by position.
enum class HitOrder : std::uint8_t {
  Match,       ///< then the ranking reverse match
  Reverse,     ///< then the partial score, then the match
  Partial,     ///< then the reverse match, then the match
  Candidates,  ///< as they come
};

class HitStore {
 public:
  HitStore(std::size_t capacity, HitOrder order);

  bool full() const { return hits_.size() == capacity_; }

  /// The record for a hit that ranks among the best so far, or else null. It has the locator and
  /// the values; its other fields may be those of the hit that it displaced, for the caller to set.
  Hit* admit(Locator locator, const HitValues& values);

  /// At most `most` hits, the best first.
  std::vector<Hit> take_ranked(std::size_t most) &&;

 private:
  /// The lesser rank is the better.
  struct Rank {
    std::uint64_t scores = 0;
    std::int32_t library = 0;
    std::int32_t position = 0;

    auto operator<=>(const Rank&) const = default;
  };
  struct Entry {
    Rank rank;
    std::size_t slot = 0;

    auto operator<=>(const Entry&) const = default;
  };

  Rank rank_of(Locator locator, const Scores& scores) const;

  std::size_t capacity_;
  HitOrder order_;
  std::vector<Hit> hits_;
  std::vector<Entry> heap_;  ///< the worst hit on top
};

}  // namespace radida::engine
