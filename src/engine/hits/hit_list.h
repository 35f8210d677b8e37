// Making the ranked hits of a search into the list that the host receives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/progress.h"
#include "engine/hits/hit.h"
#include "storage/library/set/library_set.h"
#include "storage/spectrum/names/greek.h"
#include "storage/spectrum/search_options.h"

namespace radida::engine {

/// What the host wants of a hit list.
struct ListOptions {
  /// List the candidates as they come instead of ranking them. One that the search options rule out
  /// ends the list.
  bool candidate_order = false;
  std::size_t max_hits = SIZE_MAX;
  std::size_t name_length = kNameCapacity;
  std::vector<Column> columns;
  bool with_structures = false;
  bool with_marks = false;
};

struct HitList {
  std::vector<Hit> hits;
  /// The MS/MS hits that were cut for scoring nothing. The host's coverage list includes them.
  std::vector<Hit> unranked{};
  std::int32_t top_probability = 0;  ///< see top_hit_probability()
  bool has_column_values = false;
  bool lost_hit = false;  ///< a list in candidate order ends at a spectrum that cannot be located
};

/// Whether hits that score nothing are listed too.
enum class Unscored : std::uint8_t { Cut, Kept };

/// Expands the names and adds probabilities, marks and structures. `hits` are in their final order.
/// Each structure is a step of `tracker`; after a cancel the list is of no use.
HitList complete_hit_list(LibrarySet& libraries, std::vector<Hit> hits,
                          const SearchOptions& options, const ListOptions& list_options,
                          Unscored unscored, ProgressTracker& tracker);

}  // namespace radida::engine
