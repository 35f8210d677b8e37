// Finding the hits of a list that are spectra of one compound.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/hits/hit.h"

namespace radida::engine {

/// For each hit, the index of the first hit of the same compound: its own, if that is itself.
using FirstHits = std::vector<std::size_t>;

/// By CAS or catalogue number where those can be compared, and otherwise by name.
FirstHits first_hits_of_compounds(std::span<const Hit> hits);

/// By the charge together with either the name or the ID word. Sets the hits' marks.
FirstHits group_hits(std::span<Hit> hits);

}  // namespace radida::engine
