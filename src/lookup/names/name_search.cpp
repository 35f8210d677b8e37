// A library's names as one sorted list.
#include "lookup/names/name_search.h"

#include "base/text.h"
#include "lookup/names/name_key.h"
#include "lookup/names/name_walk.h"

namespace radida::lookup {
namespace {

// Prepares one call on a library's name list and hands it to NameWalk. Open and Locate begin a
// list, while Forwards and Backwards go on from a stored place: that in cache_ for a list with
// positions, or else plain_place_. The cache also holds the sampled key pages, which key_page
// creates or renews before the walk. invalidate and renew mark a cache as stale, and it then
// serves no library until a new one replaces it.
FileKind index_of(NameOrder order) {
  using enum FileKind;
  if (order.long_keys)
    return order.alphabetic ? LongAlphabeticNameIndex : LongAlphanumericNameIndex;
  return order.alphabetic ? AlphabeticNameIndex : AlphanumericNameIndex;
}

radida_name_notice subject_of(const Library& library, const NameQuery& query, NameOrder order) {
  radida_name_notice subject{.search_code = static_cast<std::uint16_t>(query.action),
                             .library_kind = static_cast<std::uint16_t>(library.kind),
                             .file_kind = static_cast<std::uint16_t>(index_of(order)),
                             .library = static_cast<std::uint16_t>(library.number)};
  copy_bounded(subject.text, query.text.substr(0, name_key_length(order.long_keys)));
  return subject;
}

}  // namespace

Status NameSearch::name_search(LibrarySet& libraries, const Library& library,
                               const NameQuery& query, const ProgressChannel& progress,
                               NameListing& listing) {
  if (library.kind != LibraryKind::Main && !is_user_library(library.kind)) {
    return Status::BadArgument;
  }
  if (query.order.long_keys && !library.has(Feature::LongNameSort)) return Status::BadArgument;
  // A list of long keys can be continued only by a host that names the library. For others this
  // makes the comparison below fail for such a cache, and plain_place_ is used.
  if (!query.library_named) cached_long_keys_ = false;
  const bool opens = query.action == NameAction::Open || query.action == NameAction::Locate;
  if (opens) begin_list(library, query);
  // begin_list must have run by now, since it may create or replace the cache tested here.
  const bool cached = opens ? query.with_positions && cache_
                            : cache_ && cache_->place.order.long_keys == cached_long_keys_;
  if (cached && !cache_->serves(library)) return Status::BadArgument;
  ListPlace& place = cached ? cache_->place : plain_place_;

  SearchNotice notice(query.with_positions ? progress : ProgressChannel{},
                      subject_of(library, query, place.order));
  if (notice.step()) return Status::Cancelled;
  std::optional<NameSource> names = NameSource::open(libraries, library, place.order.long_keys);
  if (!names) return Status::NoNameFile;
  std::optional<isam::Index> index = libraries.index(library.number, index_of(place.order));
  if (!index) return Status::NameIndexUnusable;

  KeyPage* page = nullptr;
  if (cached && query.with_positions) {
    const Result<KeyPage*> prepared = key_page(*index);
    if (!prepared) return prepared.error();
    page = *prepared;
    listing.last_position = page == nullptr ? 0 : page->bound();
    // Only an index without keys ends here, as an empty list with last position 0. A cached list
    // asked for without positions also has no page, but is still walked.
    if (page == nullptr) return Status::Ok;
  }
  return NameWalk(*index, *names, place, page, notice, listing).run(query);
}

void NameSearch::invalidate(const Library& library) {
  // The cache is marked rather than dropped. Without it, a following Forwards would quietly go on
  // from plain_place_ instead of being refused.
  if (cache_ && cache_->serves(library)) cache_->valid = false;
}

void NameSearch::renew(const LibrarySet& libraries) {
  if (cache_ && libraries.find_by_folder(cache_->folder) == nullptr) cache_->valid = false;
}

bool NameSearch::Cache::serves(const Library& library) const {
  return valid && kind == library.kind && equals_ignoring_case(folder, library.folder);
}

void NameSearch::begin_list(const Library& library, const NameQuery& query) {
  if (!query.with_positions) {
    // Without positions the list is of short keys.
    plain_place_.order = {.alphabetic = query.order.alphabetic};
    return;
  }
  cached_long_keys_ = query.order.long_keys;
  // Changing only between alphabetic and alphanumeric order keeps both pages, so samples already
  // fetched are used again. Another key length needs a new cache, because pages are told apart by
  // alphabetic alone.
  if (!cache_ || !cache_->serves(library) ||
      cache_->place.order.long_keys != query.order.long_keys) {
    cache_ = Cache{.folder = library.folder, .kind = library.kind};
  }
  cache_->place.order = query.order;
}

/// Null for an index without keys.
Result<KeyPage*> NameSearch::key_page(isam::Index& index) {
  std::optional<KeyPage>& page = cache_->pages[cache_->place.order.alphabetic ? 1 : 0];
  const Result<std::uint32_t, isam::Error> total = index.size();
  if (!total) return Status::NameIndexUnusable;
  if (*total == 0) return nullptr;
  // A different number of keys means that the samples no longer stand at their ordinals, so they
  // are fetched anew.
  if (!page || page->total() != *total) {
    const isam::Entry first = index.first();
    if (!first) return Status::NameIndexUnusable;
    // Only a page made for the first time sets the place to the start of the list; a renewed page
    // leaves the host where it was.
    if (!page) cache_->place.last_listed = first.key;
    page.emplace(*total, first.key);
  }
  return &*page;
}

}  // namespace radida::lookup
