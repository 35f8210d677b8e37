// The two indexes of a user library's structure store: by position, and by the CRC of the name.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/progress.h"
#include "base/result.h"
#include "chem/stores/structure_ref.h"
#include "storage/library/set/library_set.h"

namespace radida::chem {

/// The entries whose names have the CRC of `display_name`. Failed without a usable index.
Result<std::vector<StorePosition>> entries_named_like(LibrarySet& libraries, int library,
                                                      std::string_view display_name);

/// Extends both indexes over the entries that they lack, as far as those can be read and the host
/// does not cancel. Indexes that do not fit the store are built anew. False when a write failed.
bool build_user_structure_index(LibrarySet& libraries, int library,
                                const ProgressChannel& progress = {});

/// The same for each user library of the selection.
bool build_selected_structure_indexes(LibrarySet& libraries, const ProgressChannel& progress);

}  // namespace radida::chem
