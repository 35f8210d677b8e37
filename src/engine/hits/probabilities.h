// How likely each hit is the query's compound, from tables that were fitted to replicate spectra.
//
// The hits must be in the order of their match factors. Hits of one compound share a probability,
// and those of different compounds add up to about 10000.
#pragma once

#include <cstdint>
#include <span>

#include "engine/hits/hit.h"
#include "engine/hits/same_compound.h"

namespace radida::engine {

/// The odds, times 100, that the compound is in the libraries at all. Odds below 1 are given as
/// minus their reciprocal.
std::int32_t top_hit_probability(std::span<const Hit> hits, const FirstHits& firsts);

/// From how far the match factor drops from one compound to the next.
void assign_hit_probabilities(std::span<Hit> hits, const FirstHits& firsts);

/// From the odds that the MS/MS engine's scores give.
void assign_msms_probabilities(std::span<Hit> hits, const FirstHits& firsts);

/// Raises the odds of spectra that were made from many replicates, but leaves the first hit's.
void weigh_odds_by_replicates(std::span<Hit> hits);

}  // namespace radida::engine
