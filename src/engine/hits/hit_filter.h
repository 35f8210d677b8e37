// Narrowing down a list of spectra that the host already has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/progress.h"
#include "base/status.h"
#include "engine/constraints/constraints.h"
#include "storage/formula/normalize.h"
#include "storage/library/set/library_set.h"

namespace radida::engine {

struct FilterOptions {
  int allowed_misses = 0;  ///< of peak constraints; the constraint block has a limit of its own
  std::size_t max_hits = SIZE_MAX;
  bool with_structures = false;
};

struct ListedSpectrum {
  Locator locator{};
  std::string name;
  std::int32_t id_word = 0;  ///< as in a Hit
  StructureRef structure{};
};

/// A failed read or a cancel ends a filter's work, and what it has kept by then stands.
template <typename Kept>
struct Filtered {
  Kept kept{};
  Status read_status = Status::Ok;
};

/// The spectra that meet the constraints, if there are any, in the order of `locators`.
Filtered<std::vector<ListedSpectrum>> filter_hit_list(LibrarySet& libraries,
                                                      std::span<const Locator> locators,
                                                      std::optional<Constraints> constraints,
                                                      const FilterOptions& options,
                                                      const ProgressChannel& progress);

/// Moves the spectra that have `formula` to the front of `locators` and counts them. The formula
/// must be normalised with `order`.
Filtered<std::size_t> filter_by_formula(LibrarySet& libraries, std::span<Locator> locators,
                                        std::string_view formula, HeavyHydrogen order);

}  // namespace radida::engine
