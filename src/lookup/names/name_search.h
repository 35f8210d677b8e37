// A library's names as one sorted list that a host opens at a name, pages through and scrolls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/progress.h"
#include "lookup/names/key_page.h"
#include "lookup/names/name_source.h"
#include "storage/library/set/library_set.h"

namespace radida::lookup {

/// The values are the search codes, which progress messages carry.
enum class NameAction : std::uint16_t {
  Open = 5,       ///< at a name, or at the position of a command
  Forwards = 6,   ///< the next page, or scroll by the steps of a command
  Backwards = 7,  ///< the names before the last one listed, nearest first
  Locate = 60,    ///< put the top of the list at some distance from one entry
};

/// Which of a library's four name indexes.
struct NameOrder {
  bool alphabetic = false;  ///< without digits and prefixes
  bool long_keys = false;
};

struct NameQuery {
  NameAction action = NameAction::Open;
  std::string_view text;  ///< a name key, or a command: CR and a number
  NameOrder order;        ///< Forwards and Backwards keep that of the list
  std::size_t max_names = 0;
  bool with_positions = false;
  /// The host named the library itself, which a list with positions may do.
  bool library_named = false;
  std::int32_t sought_number = 0;  ///< Locate; negative: the first entry of the name
  std::int32_t top_offset = 0;     ///< Locate
};

struct LocatedName {
  std::uint32_t number = 0;  ///< of the entry at which the search stopped
  std::int32_t offset_not_moved = 0;
};

struct NameListing {
  static constexpr std::int32_t kTopLost = INT32_MAX;

  struct Entry {
    ListedName listed;
    std::uint32_t position = 0;
  };

  std::vector<Entry> entries;                  ///< those listed before a failure stay
  std::optional<std::uint32_t> last_position;  ///< 0 for a list without names
  std::optional<std::int32_t> steps_not_made;  ///< of a scroll, or kTopLost
  std::optional<LocatedName> located;
};

/// Where a host's list stands between calls.
struct ListPlace {
  NameOrder order;
  isam::Key top;
  isam::Key last_listed;
};

/// Remembers the list that the host is looking at.
class NameSearch {
 public:
  Status name_search(LibrarySet& libraries, const Library& library, const NameQuery& query,
                     const ProgressChannel& progress, NameListing& listing);

  /// After an edit the library's list must be opened anew.
  void invalidate(const Library& library);
  /// The same if the library is not among those that have just been opened.
  void renew(const LibrarySet& libraries);
  void free_caches() { cache_.reset(); }

 private:
  /// For a list with positions.
  struct Cache {
    std::string folder;
    LibraryKind kind = LibraryKind::None;
    bool valid = true;
    ListPlace place;
    std::array<std::optional<KeyPage>, 2> pages;  ///< by NameOrder::alphabetic

    bool serves(const Library& library) const;
  };

  void begin_list(const Library& library, const NameQuery& query);
  Result<KeyPage*> key_page(isam::Index& index);

  std::optional<Cache> cache_;
  ListPlace plain_place_;
  /// Of the last list opened with positions. Forwards and Backwards go on with the cached list
  /// of these keys when there is one, whatever list was opened since.
  bool cached_long_keys_ = false;
};

}  // namespace radida::lookup
