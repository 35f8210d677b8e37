// All that scoring says about one library spectrum.
#pragma once

#include <cstdint>

#include "base/numbers.h"
#include "engine/scoring/columns.h"
#include "msms/match_result.h"

namespace radida::engine {

/// In tenths of a percent, 0 to 1000. The subset penalty can take some below 0.
struct Scores {
  std::int16_t match = 0;
  std::int16_t reverse = 0;  ///< without the peaks that only the query has
  std::int16_t ranking_reverse =
      0;                     ///< breaks ties between match factors; hosts are given this one
  std::int16_t partial = 0;  ///< "PSS": without the peaks that only the library has

  bool operator==(const Scores&) const = default;
};

/// Scores are truncated, never rounded.
inline std::int16_t in_tenths(double percent) { return saturate<std::int16_t>(10.0 * percent); }

/// Some columns show a perfect score as this.
inline constexpr std::int16_t kHighestShownScore = 999;

struct HitValues {
  Scores scores;
  ColumnValues columns;

  // The rest is 0 unless the MS/MS engine did the scoring.
  double odds = 0.0;  ///< that the hit is right, times 100
  bool annotated = false;
  std::int32_t replicates = 0;
  msms::FragmentCoverage coverage{};
  msms::FragmentCoverage unshifted_coverage{};
};

}  // namespace radida::engine
