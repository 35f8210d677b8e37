// Listing the entries of an SD store, a page at a time.
#include "chem/stores/listing.h"

#include <utility>

#include "base/text.h"
#include "chem/stores/open_store.h"

namespace radida::chem {
namespace {

// Opens a store with its offset index, brings a scan to the requested start, and collects matching
// names until the page is full or a read fails. The scan sets out from the start itself if the
// index covers it, else from the last indexed entry. Entries read beyond the end of a growing
// index are noted in it on the way, so it must outlive the scan and is saved only after the page
// is made.
Result<Page> read_page(StoreScan scan, std::string_view name_prefix, const ListingQuery& query) {
  const std::string_view filter = query.filter.substr(0, kMaxLineLength);
  const EntryNumber start = scan.position().number;
  Page page;
  ReadError error = ReadError::None;
  do {
    // Taken before next(), which moves the scan on to the following entry.
    const StorePosition position = scan.position();
    const ReadResult<SdEntry> entry = scan.next();
    error = entry.error();
    if (!entry) break;
    std::string name = entry->name.or_default(name_prefix, position.ordinal).text(query.form);
    if (find_ignoring_case(name, filter) != kNotFound) {
      page.entries.push_back({position, std::move(name)});
    }
  } while (page.entries.size() < query.page_size);

  page.next = scan.position();
  const bool unreadable = error != ReadError::None && error != ReadError::NoEntry;
  if (page.entries.empty() && unreadable) return Status::UnreadableEntry;
  // A scan that has moved read at least one entry without a match. One that met the end at once
  // has not, and gives an empty page instead.
  if (page.entries.empty() && page.next.number != start) return Status::NotFound;
  if (error != ReadError::None) page.next.number = unreadable ? 0 : kFirstEntry;
  return page;
}

Result<Page> list_with_index(OpenStore& store, OffsetIndex& index, const ListingQuery& query,
                             const ProgressChannel& progress) {
  SdFile& file = store.file();
  const StorePosition start = query.start;
  const bool by_number = start.number != 0;
  const auto last = index.count() == 0 ? StorePosition{} : index.at_ordinal(index.count());
  if (!last || file.size() < SdFile::kMinEntryLength) return Status::Failed;
  // An index whose last entry lies past the end of the file cannot describe its present contents.
  if (std::cmp_less(file.size(), last->number)) return Status::Failed;
  if (by_number && !file.has_room_for_entry(start.number)) return Page{};

  // A library's index grows only together with its name index.
  OffsetIndex* const growing = query.store.kind == StoreKind::Library ? nullptr : &index;
  const bool indexed = by_number ? index.count() > 0 && start.number <= last->number
                                 : start.ordinal <= index.count();
  if (!indexed && growing == nullptr) return Page{};
  std::optional<StorePosition> nearest = last;
  if (indexed) {
    // at_number() wants an exact match, so a start between two indexed entries ends in Failed.
    nearest = by_number ? index.at_number(start.number) : index.at_ordinal(start.ordinal);
  }
  if (!nearest) return Status::Failed;

  // With 5 entries indexed and a start at ordinal 8, the scan reads 5, 6 and 7 to get there; 6 and
  // 7 are new to the index.
  StoreScan scan(file, *nearest, growing, progress);
  const ReadError error = scan.skip_to(start);
  if (error == ReadError::NoEntry) return Page{};
  if (error != ReadError::None) return Status::UnreadableEntry;
  // skip_to() can overshoot: with entries at 101 and 201, a start of 150 leaves the scan at 201.
  if (by_number && scan.position().number != start.number) return Status::Failed;
  return read_page(scan, store.name_prefix(), query);
}

}  // namespace

Result<Page> list_structure_store(const LibrarySet& libraries, const ListingQuery& query,
                                  const ProgressChannel& progress) {
  ReadResult<OpenStore> store = OpenStore::open(libraries, query.store, query.slot);
  if (store.error() == ReadError::NoStore) return Page{};
  std::optional<OffsetIndex> index = store ? store->open_index() : std::nullopt;
  if (!index) return Status::Failed;
  Result<Page> page = list_with_index(*store, *index, query, progress);
  // Saved even when the page failed, which keeps what the scan has learnt. A library's index has
  // nothing noted, so nothing is written to it.
  if (!index->save()) return Status::Failed;
  return page;
}

}  // namespace radida::chem
