// What presearches have read from the indexes, kept for the next ones.
#include "engine/presearch/counting/index_cache.h"

#include "storage/library/keys/index_keys.h"
#include "storage/library/keys/key_search.h"

namespace radida::engine {
namespace {

/// Enough for the lists that identity searches of a quarter of a million spectra ask for.
constexpr std::size_t kMaxListBytes = std::size_t{20} << 20;

// The width of the IDs depends on the library and the presence of precursors on the index, so a
// key or record can be decoded only with both known.
NominalLayout layout_of(const Library& library, FileKind index) {
  return {has_32bit_ids(library.kind), index == FileKind::PeakPm0Index};
}

// Counts capacity and not size. read_keys() reserves the space for the IDs, so a list has its full
// weight before any chunk is loaded.
std::size_t bytes_held(const NominalList& list) {
  return sizeof list + list.chunks.capacity() * sizeof(NominalList::Chunk) +
         (list.id_offsets.capacity() + list.precursors.capacity()) * sizeof(std::uint16_t);
}

void unload_chunks(NominalList& list) {
  // The key and position are enough to read a chunk again. Clearing the vectors keeps their
  // capacity, so the bytes counted for the list still hold.
  for (NominalList::Chunk& chunk : list.chunks) chunk = {chunk.key, chunk.position};
  list.id_offsets.clear();
  list.precursors.clear();
  list.incomplete = false;
}

// Reads only the keys, and load() fetches the IDs of a chunk later. One key that cannot be decoded
// fails the whole list, so that no partial list is cached.
std::optional<NominalList> read_keys(LibrarySet& libraries, const Library& library, FileKind index,
                                     std::uint16_t value) {
  KeySearch search(libraries, index, KeyRange::prefix(bytes_of_block(value)), {&library.number, 1});
  NominalList list;
  std::size_t slots = 0;
  while (const std::optional<Locator> found = search.next()) {
    const std::optional<NominalKey> key = layout_of(library, index).decode_key(search.key());
    if (!key) return std::nullopt;
    list.chunks.push_back({*key, found->position});
    // The cap keeps a huge count in a key from reserving more than one ID list can hold.
    slots += std::min<std::size_t>(key->count, kMaxIdListBytes / sizeof(std::uint16_t));
  }
  // The search returns nothing both at its end and on an error, so the two are told apart here.
  if (search.failed()) return std::nullopt;
  list.chunks.shrink_to_fit();
  list.id_offsets.reserve(slots);
  if (layout_of(library, index).precursors) list.precursors.reserve(slots);
  return list;
}

}  // namespace

// A null pointer means that the library has no such index, which is no error. The pointer is good
// only until a later call drops the list, for room or because the index has changed.
Result<NominalList*> IndexCache::nominal_list(const Library& library, FileKind index,
                                              std::uint16_t value) {
  const Result<CachedIndex*> cached = current(library.number, index);
  if (!cached) return cached.error();
  if (*cached == nullptr) return nullptr;
  auto& lists = (*cached)->lists;
  auto known = lists.find(value);
  if (known == lists.end()) {
    std::optional<NominalList> list = read_keys(*libraries_, library, index, value);
    if (!list) return Status::KeyScanFailed;
    // Room is made before the new list goes in, so that list cannot be dropped here. The total may
    // pass the limit by its size.
    make_room();
    known = lists.emplace(value, *std::move(list)).first;
    (*cached)->list_bytes += bytes_held(known->second);
  }
  // A list that came up short is read afresh at its next use instead of being kept that way.
  if (known->second.incomplete) unload_chunks(known->second);
  known->second.last_use = ++use_count_;
  return &known->second;
}

Status IndexCache::load(const Library& library, FileKind index, NominalList& list,
                        NominalList::Chunk& chunk) {
  const DataFile file = libraries_->data_file(make_locator(chunk.position, index, library.number));
  // Without a data file the chunk stays unloaded and adds no IDs, and the presearch goes on.
  if (!file) return Status::Ok;
  if (file->read(chunk.position, record_, kMaxIdListRead) != Status::Ok) {
    return Status::KeyScanFailed;
  }
  const NominalLayout layout = layout_of(library, index);
  const std::size_t start = list.id_offsets.size();
  for (std::size_t i = 0; i < layout.slot_count(record_); ++i) {
    const IdSlot slot = layout.slot_at(record_, i);
    if (slot.id_offset == 0) continue;
    // In this order the two stay in step should memory run out.
    if (layout.precursors) list.precursors.resize(list.id_offsets.size() + 1);
    list.id_offsets.push_back(slot.id_offset);
    if (layout.precursors) list.precursors.back() = slot.precursor;
  }
  // Chunks lie in the order in which they were loaded, not in that of their keys, so each one
  // records where its IDs are.
  chunk.start = static_cast<std::uint32_t>(start);
  chunk.size = static_cast<std::uint16_t>(list.id_offsets.size() - start);
  chunk.loaded = true;
  // Skipped slots count as missing too: a key that promises 10 IDs, with one slot at 0, leaves the
  // list incomplete.
  if (chunk.size < chunk.key.count) list.incomplete = true;
  return Status::Ok;
}

// Takes the candidates library by library, so the index is chosen and its revision checked once
// for each run of one library. An index that is absent or unreadable ends the work just like a key
// that is not found.
std::size_t IndexCache::locate(std::span<const Candidate> candidates, Records records,
                               std::span<Locator> locators) {
  std::size_t count = 0;
  while (count < candidates.size()) {
    const int library = candidates[count].library;
    const bool mzbin =
        records == Records::MzbinIfPresent && libraries_->features_of(library).has(Feature::Mzbin);
    const FileKind index = mzbin ? FileKind::MzbinIndex : FileKind::IdIndex;
    CachedIndex* cached = current(library, index).value_or(nullptr);
    if (cached == nullptr) return count;

    for (; count < candidates.size() && candidates[count].library == library; ++count) {
      const std::uint32_t id = candidates[count].id;
      if (cached->positions.size() <= id) cached->positions.resize(id + 1);
      std::uint32_t& position = cached->positions[id];
      // 0 stands for a position not yet looked up. Later presearches find it here and need no key
      // search while the index stays the same.
      if (position == 0) {
        const auto found = exact_key_search(*libraries_, index, number_key(index, id), library);
        if (!found) return count;
        position = found->position;
      }
      locators[count] = make_locator(position, index, library);
    }
  }
  return count;
}

Result<IndexCache::CachedIndex*> IndexCache::current(int library, FileKind index) {
  std::optional<isam::Index> file = libraries_->index(library, index);
  if (!file) return nullptr;
  const Result<isam::Revision, isam::Error> revision = file->revision();
  if (!revision) return Status::KeyScanFailed;
  CachedIndex& cached = indexes_[{library, index}];
  // A changed index makes its lists and positions useless, so all are dropped together, and
  // pointers to those lists end with them.
  if (cached.revision != *revision) cached = {*revision};
  return &cached;
}

std::size_t IndexCache::list_bytes() const {
  std::size_t bytes = 0;
  // Only lists count towards the limit; the positions that locate() keeps do not.
  for (const auto& [name, cached] : indexes_) bytes += cached.list_bytes;
  return bytes;
}

/// Drops the lists that have gone unused the longest, and enough of them to last a while.
void IndexCache::make_room() {
  if (list_bytes() <= kMaxListBytes) return;
  // Stops at 7/8 of the limit, 17.5 MiB, so that the next new list does not set this off again at
  // once.
  for (std::uint64_t age = use_count_; age > 0 && list_bytes() > kMaxListBytes / 8 * 7;) {
    // With 100 uses so far, the rounds drop lists unused for 75, then 56, then 42 uses. Should the
    // age reach 0, every list goes and the loop ends.
    age = age * 3 / 4;
    for (auto& [name, cached] : indexes_) {
      std::erase_if(cached.lists,
                    [&](const auto& entry) { return use_count_ - entry.second.last_use >= age; });
      cached.list_bytes = 0;
      for (const auto& [value, list] : cached.lists) cached.list_bytes += bytes_held(list);
    }
  }
}

}  // namespace radida::engine
