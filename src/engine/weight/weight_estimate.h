// Estimating the molecular weight of a query from its hits, for spectra without a molecular ion.
//
// Similar compounds lose similar fragments. So each hit, counted down from its molecular weight, is
// laid over the heavy end of the query at a range of trial weights, and the best fits win.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "storage/library/set/library_set.h"
#include "storage/spectrum/record.h"

namespace radida::engine {

struct WeightCandidate {
  std::int32_t weight = 0;      ///< not negative
  std::int32_t confidence = 0;  ///< in tenths of a percent
  std::int32_t score = 0;       ///< 0 to 1000
};

/// The best first.
using WeightCandidates = std::array<WeightCandidate, 5>;

/// `hits` are ranked and have one match factor each. Those that cannot be read, or have no
/// molecular weight, add nothing. The query's peak count must be valid.
WeightCandidates estimate_mw(LibrarySet& libraries, const SpectrumRecord& query,
                             std::span<const Locator> hits,
                             std::span<const std::int32_t> match_factors);

}  // namespace radida::engine
