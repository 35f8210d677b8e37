// The search without a presearch: every spectrum in a range of an index is compared.
#pragma once

#include "chem/stores/structure_stores.h"
#include "engine/comparison/search.h"

namespace radida::engine {

/// Works on the selected libraries and keeps up to kLongHitList hits. A search that has no
/// candidates sends no progress message.
SearchOutcome one_pass_search(const Search& search, chem::StructureStores& stores);

}  // namespace radida::engine
