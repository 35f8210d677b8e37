// The candidates that the rows of a presearch have chosen so far.
#include "engine/presearch/candidate_set.h"

#include <algorithm>
#include <iterator>

namespace radida::engine {
namespace {

/// A row takes this many only when they all have the highest count.
constexpr std::size_t kTooMany = 2000;

/// The count at which a target is met, and the next higher one that some spectrum has. 0: none.
struct Levels {
  std::size_t reaching = 0;
  std::size_t above = 0;
};

Levels levels_for(const CountTotals& totals, std::size_t target) {
  Levels levels;
  for (std::size_t level = kHighestCount; level >= 1 && totals[level + 1] < target; --level) {
    if (totals[level] > totals[level + 1]) levels = {level, levels.reaching};
  }
  return levels;
}

}  // namespace

void CandidateSet::add_best(const HitCounters& counters, const RowDemand& demand) {
  const CountTotals& totals = counters.totals();
  const Levels levels = levels_for(totals, demand.target);
  std::size_t level = levels.reaching;
  if (level == 0) return;

  bool try_new_ones_below = false;
  if ((totals[level] >= kTooMany && levels.above != 0) || !fits(totals[level])) {
    level = levels.above;
    if (level == 0 || !fits(totals[level])) return;
  } else if (demand.extra != RowDemand::Extra::None && level >= 2) {
    if (fits(totals[level - 1])) {
      --level;
    } else {
      try_new_ones_below = demand.extra == RowDemand::Extra::IfNewOnesFit &&
                           candidates_.size() + totals[level - 1] <= kCapacity;
    }
  }

  level = std::max(level, demand.least_count);
  cut_ = cut_ || totals[level] >= kCapacity;
  insert(new_ones(counters, level));
  if (try_new_ones_below) {
    const std::vector<Candidate> below = new_ones(counters, level - 1);
    if (fits(below.size())) insert(below);
  }
}

std::vector<Candidate> CandidateSet::new_ones(const HitCounters& counters,
                                              std::size_t level) const {
  const std::vector<Candidate> found = counters.collect(level, kCapacity);
  std::vector<Candidate> added;
  added.reserve(found.size());
  std::ranges::set_difference(found, candidates_, std::back_inserter(added));
  return added;
}

void CandidateSet::insert(std::span<const Candidate> added) {
  const std::size_t taken = std::min(added.size(), kCapacity - candidates_.size());
  cut_ = cut_ || taken < added.size();
  const auto first_added =
      candidates_.insert(candidates_.end(), added.begin(), added.first(taken).end());
  std::ranges::inplace_merge(candidates_, first_added);
}

}  // namespace radida::engine
