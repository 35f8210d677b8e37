// The candidates that one-pass searches found by walking an index.
#include "engine/comparison/walk_cache.h"

#include <algorithm>
#include <ranges>

namespace radida::engine {
namespace {

// Compares only the bytes that the keys' views cover, so keys of different lengths are never
// equal.
bool same_bytes(const isam::Key& a, const isam::Key& b) {
  return std::ranges::equal(a.view(), b.view());
}

}  // namespace

// Both revisions or nothing: with only one, a later change could go unnoticed. A one-pass search
// that gets nothing here neither collects the walk's positions nor remembers it.
std::optional<WalkRevisions> WalkCache::revisions(int library, FileKind index) {
  std::optional<isam::Revision> ids = id_index_revision(*libraries_, library);
  if (!ids) return std::nullopt;
  std::optional<isam::Revision> walked = index_revision(*libraries_, library, index);
  if (!walked) return std::nullopt;
  return WalkRevisions{*std::move(ids), *std::move(walked)};
}

std::optional<KeptWalk> WalkCache::recall(int library, FileKind index, const KeyRange& range) {
  Entry* entry = find(library, index, range);
  if (entry == nullptr) return std::nullopt;
  // An empty result also differs from `seen`, so a walk whose files can no longer be read is
  // dropped like an outdated one.
  if (revisions(library, index) != entry->seen) {
    drop(entries_.begin() + (entry - entries_.data()));
    return std::nullopt;
  }
  // The counter serves as a clock for eviction. The copy returned shares the positions, so they
  // outlive a later drop of the entry.
  entry->last_used = ++uses_;
  return entry->walk;
}

void WalkCache::remember(int library, FileKind index, const KeyRange& range,
                         const WalkRevisions& seen, KeptWalk walk) {
  const std::size_t size = walk.positions->size();
  // This must precede the eviction: a walk too large for an empty cache would otherwise push out
  // all the others and still not fit.
  if (size > kMaxPositions) return;
  // A walk held twice would count its positions twice, and find() would go on returning the older
  // one.
  if (Entry* old = find(library, index, range)) drop(entries_.begin() + (old - entries_.data()));
  // Drops the least recently used walks until both limits hold. With 1,000,000 positions held and
  // 100,000 to add, dropping a walk of 60,000 leaves 1,040,000, which fits in 1,048,576.
  while (!entries_.empty() &&
         (held_positions_ + size > kMaxPositions || entries_.size() >= kMaxWalks)) {
    drop(std::ranges::min_element(entries_, {}, &Entry::last_used));
  }
  held_positions_ += size;
  entries_.push_back({library, index, range, seen, std::move(walk), ++uses_});
}

// The pointer goes into the vector, so it is good only until an entry is added or dropped.
WalkCache::Entry* WalkCache::find(int library, FileKind index, const KeyRange& range) {
  const auto found = std::ranges::find_if(entries_, [&](const Entry& entry) {
    return entry.library == library && entry.index == index &&
           same_bytes(entry.range.low, range.low) && same_bytes(entry.range.high, range.high);
  });
  return found == entries_.end() ? nullptr : &*found;
}

void WalkCache::drop(std::vector<Entry>::iterator entry) {
  // Subtract before erasing: afterwards the iterator no longer refers to this entry.
  held_positions_ -= entry->walk.positions->size();
  entries_.erase(entry);
}

}  // namespace radida::engine
