// Finding spectra by lists and ranges of IDs, catalogue numbers or compound IDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/status.h"
#include "storage/library/set/library_set.h"

namespace radida::lookup {

struct NumberQuery {
  std::string_view text;  ///< a number text, or "F=" and a file with one on each line
  FileKind index = FileKind::IdIndex;
  /// Replace each spectrum by its compound's entry in the compound evaluation library.
  bool follow_to_compounds = false;
  /// Where a single number is sought when there is no list to fill.
  int first_library = 0;
};

/// The host's arrays, and what the search has put there.
struct NumberHits {
  std::span<Locator> locators;
  std::size_t count = 0;  ///< new entries follow those that are there
  std::optional<Locator> first;
  /// Of a single number whose entry was to lead to its compound: where that lookup left the
  /// entry's locator. `first` is then the entry only when the lookup found the compound.
  std::optional<Locator> followed;

  /// With both of these, a line of a list file may give a name after a tab. It is stored in
  /// `names`, and its offset there goes to each entry of that line; other entries have -1.
  std::span<char> names;
  std::span<std::int32_t> name_offsets;
};

/// Failed when nothing was found, but a single number that is not in a list's libraries is an empty
/// success. NotDone at a text that is no number list; the entries found before it stay.
Status number_list_search(LibrarySet& libraries, const NumberQuery& query, NumberHits& hits);

}  // namespace radida::lookup
