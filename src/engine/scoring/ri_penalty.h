// Comparing retention indexes: the penalty for a mismatch, and the index that a hit list shows.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/scoring/query_ri.h"

namespace radida::engine {

/// One index of a library spectrum, measured or estimated.
struct LibraryRi {
  std::int32_t value = 0;
  RiType type = RiType::Unspecified;
};

struct RiMatch {
  LibraryRi index;
  double penalty = 0.0;  ///< in units of the match factor, 0 to 1000 and beyond
};

/// The library index that is most comparable with the query's, and what its distance costs.
/// `shift` is taken off the query's indexes first. Nothing when no index is comparable.
std::optional<RiMatch> ri_penalty(const SpectrumRecord& library, const QueryRi& query,
                                  std::int64_t shift = 0);

/// The value of the "RI" column: an index plus 16384 times the letter under which hosts show its
/// type, or 0. It is the index of `match`, or without one the nearest in kind to the chosen column.
float ri_column_value(const SpectrumRecord& library, const QueryRi& query,
                      const std::optional<RiMatch>& match);

}  // namespace radida::engine
