// Finding spectra by one key: a name, a formula, a CAS number, a weight, or the next IDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "storage/library/set/library_set.h"

namespace radida::lookup {

/// The first entry of one library's index whose key is that of `text`: its hash in the name and
/// formula indexes, and the number that it spells in the others.
std::optional<Locator> find_by_key_text(LibrarySet& libraries, FileKind index,
                                        std::string_view text, int library);

/// Lists the entries of the selected libraries that have the key of `text`, as far as `out` has
/// room, and gives their number.
std::size_t lookup_key_batch(LibrarySet& libraries, FileKind index, std::string_view text,
                             std::span<Locator> out);

/// The same, but CAS numbers may have hyphens, and for all but formulas `text` may name a list
/// file.
std::size_t id_list_search(LibrarySet& libraries, FileKind index, std::string_view text,
                           std::span<Locator> out);

/// Enumerates the IDs of the selected library in batches, over any number of calls.
class IdWalk {
 public:
  /// Starts at the ID in `text`; an empty text goes on after the last batch.
  std::size_t next_batch(LibrarySet& libraries, std::string_view text, std::span<Locator> out);

 private:
  std::uint32_t next_id_ = 0;
};

}  // namespace radida::lookup
