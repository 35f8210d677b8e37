// Hit counters: for every spectrum of the selected libraries, how many key requests found it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "engine/presearch/requests/key_request.h"
#include "storage/library/set/library_set.h"

namespace radida::engine {

/// They sort by library, and then by ID.
struct Candidate {
  int library = 0;
  std::uint32_t id = 0;

  auto operator<=>(const Candidate&) const = default;
};

/// Counts stop here.
inline constexpr std::size_t kHighestCount = 15;

/// Entry k is the number of spectra with a count of k or more. Entry 0 is not used.
using CountTotals = std::array<std::uint32_t, kHighestCount + 2>;

class HitCounters {
 public:
  static constexpr std::uint32_t kHighestId = (1U << 20) - 1;

  /// Makes a counter at 0 for each ID of the selected libraries, in the memory of the last ones.
  /// False when no library is open, or one has an ID above kHighestId.
  [[nodiscard]] bool set_up(LibrarySet& libraries);
  void clear();

  /// 0 for a library without counters.
  std::uint32_t highest_id(int library) const { return range_of(library).highest_id; }

  /// At most 255 requests between two clears.
  void begin_request(Counting counting);
  /// Passes over the offset 0 and IDs that have no counter.
  void add(int library, std::uint8_t segment, std::span<const std::uint16_t> id_offsets);
  /// Undoes the current request, which must count once, while no count has stopped.
  void take_back_request();

  const CountTotals& totals() const { return totals_; }

  /// The first `most` spectra with a count of `level` or more, which must be at least 1.
  std::vector<Candidate> collect(std::size_t level, std::size_t most) const;

  /// totals() of the counters up to `last`, which is one of them, in the order of collect().
  CountTotals totals_through(Candidate last) const;

 private:
  /// The count in the high byte, so that counters compare like their counts, and in the low byte
  /// the request that raised it last.
  using Counter = std::uint16_t;

  struct Range {
    std::size_t start = 0;
    std::uint32_t highest_id = 0;
  };

  struct KnownEnd {
    isam::Revision ids;
    std::uint32_t highest_id = 0;
  };

  std::uint32_t find_highest_id(LibrarySet& libraries, int library);

  Range range_of(int library) const {
    const auto number = static_cast<std::size_t>(library);
    return number < ranges_.size() ? ranges_[number] : Range();
  }

  std::map<int, KnownEnd> known_ends_;  ///< by library number
  std::vector<Range> ranges_;           ///< by library number
  std::vector<Counter> counters_;
  CountTotals totals_{};
  unsigned request_ = 0;
  Counting counting_ = Counting::Once;
};

}  // namespace radida::engine
