// Listing the entries of an SD store, a page at a time.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/progress.h"
#include "base/result.h"
#include "chem/stores/structure_stores.h"

namespace radida::chem {

struct ListingQuery {
  Store store;
  SlotFile* slot = nullptr;
  StorePosition start{};      ///< by its number or, when that is 0, by its ordinal
  std::string_view filter{};  ///< what names must contain, in any case
  NameForm form = NameForm::Display;
  std::size_t page_size = 1;
};

struct ListedEntry {
  StorePosition position;
  std::string name;  ///< an entry without one has its default name
};

struct Page {
  std::vector<ListedEntry> entries;
  /// Where the next page starts. The number is 1 when the end of the store was met, and 0 when an
  /// entry could not be read.
  StorePosition next{};
};

/// An empty page when the store is missing or ends before the start. Otherwise a page without a
/// match gives NotFound or UnreadableEntry. Failed when store, index and start do not fit together.
Result<Page> list_structure_store(const LibrarySet& libraries, const ListingQuery& query,
                                  const ProgressChannel& progress);

}  // namespace radida::chem
