// The candidates that the rows of a presearch have chosen so far.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/presearch/counting/hit_counters.h"

namespace radida::engine {

/// What one row asks of the set.
struct RowDemand {
  std::size_t target = 0;
  /// The last row of most searches takes the next lower count too, if there is room.
  enum class Extra : std::uint8_t { None, IfAllFit, IfNewOnesFit } extra = Extra::None;
  std::size_t least_count = 1;
};

class CandidateSet {
 public:
  /// However long the host's list is.
  static constexpr std::size_t kCapacity = 7501;

  /// `room` is the length of the host's list.
  explicit CandidateSet(std::size_t room) : room_(room) {}

  /// Adds the spectra with the highest counts: all of a count or none, down to the count at which
  /// the target is met, or to the one above it when that would be too many.
  void add_best(const HitCounters& counters, const RowDemand& demand);

  /// In ascending order, and never more than there is room for.
  std::span<const Candidate> candidates() const { return candidates_; }
  /// Whether kCapacity was in the way.
  bool cut() const { return cut_; }

 private:
  bool fits(std::size_t more) const { return candidates_.size() + more <= room_; }
  std::vector<Candidate> new_ones(const HitCounters& counters, std::size_t level) const;
  void insert(std::span<const Candidate> added);

  std::size_t room_;
  std::vector<Candidate> candidates_;
  bool cut_ = false;
};

}  // namespace radida::engine
