// What presearches have read from the indexes, kept for the next ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/presearch/counting/hit_counters.h"
#include "storage/library/nominal_id_list.h"
#include "storage/library/set/library_set.h"

namespace radida::engine {

/// A longer record is no ID list.
inline constexpr std::size_t kMaxIdListRead = 2009;

/// All that one nominal index has for one m/z or loss.
struct NominalList {
  struct Chunk {
    NominalKey key;
    std::uint32_t position = 0;
    bool loaded = false;
    // Its slots that are in use, as a range of the two vectors.
    std::uint16_t size = 0;
    std::uint32_t start = 0;
  };

  std::vector<Chunk> chunks;  ///< by ascending bucket
  std::vector<std::uint16_t> id_offsets;
  std::vector<std::uint16_t> precursors;  ///< peak_pm0 only
  std::uint64_t last_use = 0;
  /// A chunk had fewer IDs than its key counts. An add fills a free slot after its commits, so
  /// another process may yet do that without a new revision.
  bool incomplete = false;
};

/// Which record of a spectrum a locator is to name.
enum class Records : std::uint8_t { Data, MzbinIfPresent };

/// A few hundred m/z values make nearly all key requests, so after some searches a presearch reads
/// no file. Every use checks the revision of the index: edits show at once, whoever made them.
class IndexCache {
 public:
  /// `libraries` must outlive the cache.
  explicit IndexCache(LibrarySet& libraries) : libraries_(&libraries) {}

  /// Null when the library has no such index. The list lasts until the next call of this function.
  Result<NominalList*> nominal_list(const Library& library, FileKind index, std::uint16_t value);

  /// Reads one of the list's chunks. It stays empty when the data file cannot be opened.
  Status load(const Library& library, FileKind index, NominalList& list, NominalList::Chunk& chunk);

  /// Writes the locators of candidates that are in ascending order, and gives their number. It
  /// stops at the first that is not in its library.
  std::size_t locate(std::span<const Candidate> candidates, Records records,
                     std::span<Locator> locators);

 private:
  struct CachedIndex {
    isam::Revision revision;
    std::unordered_map<std::uint16_t, NominalList> lists{};
    std::vector<std::uint32_t> positions{};  ///< by ID; 0 when not looked up yet
    std::size_t list_bytes = 0;
  };

  /// Emptied if the index has changed. Null when the library lacks it.
  Result<CachedIndex*> current(int library, FileKind index);
  std::size_t list_bytes() const;
  void make_room();

  LibrarySet* libraries_;
  std::map<std::pair<int, FileKind>, CachedIndex> indexes_;
  std::uint64_t use_count_ = 0;
  Bytes record_;
};

}  // namespace radida::engine
