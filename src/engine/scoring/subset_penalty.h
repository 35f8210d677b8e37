// The penalty for compounds that few of the main library's source collections know.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/scoring/hit_values.h"

namespace radida::engine {

/// Zero or negative, in units of the match factor. The table does not rise evenly.
constexpr int subset_bit_penalty(std::uint32_t subset_mask) {
  constexpr std::uint32_t kCollections = 0xFFF;
  constexpr std::array kByCount = {-50, -30, -20, -15, 0, -10, -5, 0};
  return kByCount.at(
      std::min<std::size_t>(std::popcount(subset_mask & kCollections), kByCount.size() - 1));
}

/// The plain reverse match stays as it is.
inline void apply_subset_penalty(Scores& scores, std::uint32_t subset_mask) {
  for (std::int16_t* score : {&scores.match, &scores.ranking_reverse, &scores.partial}) {
    *score = saturate<std::int16_t>(*score + subset_bit_penalty(subset_mask));
  }
}

}  // namespace radida::engine
