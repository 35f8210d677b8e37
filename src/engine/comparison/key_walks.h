// Where a one-pass search takes its candidates from.
#pragma once

#include <vector>

#include "chem/stores/structure_stores.h"
#include "engine/comparison/search.h"
#include "storage/library/keys/key_search.h"

namespace radida::engine {

/// A range of one index in some of the selected libraries.
struct KeyWalk {
  FileKind index;
  KeyRange range;
  std::vector<int> libraries;
};

/// By InChIKey if the options name a level; else by precursor in an MS/MS search; else all spectra.
/// No library is walked twice, and none at all when an MS/MS search lacks the precursor it needs.
/// `stores` supply the structure of a query whose InChIKey has to be computed.
std::vector<KeyWalk> prepare_key_walks(const Search& search, chem::StructureStores& stores);

}  // namespace radida::engine
