// The two indexes of a user library's structure store: by position, and by the CRC of the name.
#include "chem/stores/library_index.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "base/crc32.h"
#include "base/text.h"
#include "chem/stores/open_store.h"
#include "chem/stores/store_files.h"
#include "storage/library/set/writer_lock.h"

namespace radida::chem {
namespace {

/// A key is the CRC, the entry's ordinal and the index's own suffix.
constexpr isam::IndexFormat kNameIndexFormat = {.key_length = 12, .duplicates = true};

// Storing and searching both build their keys here, so the cut to the line length applies to both
// and the CRCs of equal names agree. These are the first 4 bytes of a key; name_key adds 4 for the
// ordinal.
ByteWriter crc_key(std::string_view display_name) {
  ByteWriter key;
  key.u32(calc_crc32(bytes_of(display_name.substr(0, kMaxLineLength))));
  return key;
}

Bytes name_key(const SdEntry& entry, std::uint32_t ordinal) {
  return crc_key(entry.name.text(NameForm::Display)).u32(ordinal).take();
}

std::optional<std::string> path_of(const LibrarySet& libraries, int library, StoreFile file) {
  return structure_file_path(libraries, {StoreKind::Library, library}, file);
}

std::optional<isam::Index> open_name_index(LibrarySet& libraries, int library,
                                           isam::Access access) {
  const std::optional<std::string> path = path_of(libraries, library, StoreFile::NameIndex);
  if (!path) return std::nullopt;
  auto index = libraries.isam().open(*path, access);
  // An index in another format counts as one that cannot be opened, which makes
  // build_user_structure_index create it anew.
  if (!index || index->format() != kNameIndexFormat) return std::nullopt;
  return std::move(*index);
}

/// Where the indexes end. Nothing unless both agree with the store about their last entry.
std::optional<StorePosition> first_unindexed(LibrarySet& libraries, int library, SdFile& file) {
  const auto offsets =
      OffsetIndex::open(path_of(libraries, library, StoreFile::Offsets), platform::OpenMode::Read);
  if (!offsets || !offsets->has_exact_size()) return std::nullopt;
  const std::optional<StorePosition> last = offsets->at_ordinal(offsets->count());
  if (!last || !file.has_room_for_entry(last->number)) return std::nullopt;

  // The last entry is read from the store and its key worked out afresh, so indexes that no longer
  // match the store's contents are noticed here. Only this one entry is checked, not those before
  // it.
  const ReadResult<SdEntry> entry = file.read(last->number);
  std::optional<isam::Index> names = open_name_index(libraries, library, isam::Access::Read);
  if (!entry || !names) return std::nullopt;
  const isam::Entry key = names->find(name_key(*entry, last->ordinal));
  if (std::cmp_not_equal(key.position, last->number)) return std::nullopt;
  // With 40 entries indexed, the last has ordinal 40, and work goes on behind it with ordinal 41.
  return StorePosition{entry->next, last->ordinal + 1};
}

// Either index may be missing after open or create; extend checks for both before it writes.
struct Indexes {
  std::optional<OffsetIndex> offsets;
  std::optional<isam::Index> names;

  static Indexes open(LibrarySet& libraries, int library) {
    return {OffsetIndex::open(path_of(libraries, library, StoreFile::Offsets),
                              platform::OpenMode::Update),
            open_name_index(libraries, library, isam::Access::Write)};
  }

  static Indexes create(LibrarySet& libraries, int library) {
    Indexes indexes{OffsetIndex::open(path_of(libraries, library, StoreFile::Offsets),
                                      platform::OpenMode::Create)};
    if (const auto path = path_of(libraries, library, StoreFile::NameIndex)) {
      auto names = libraries.isam().create(*path, kNameIndexFormat);
      if (names) indexes.names = std::move(*names);
    }
    return indexes;
  }
};

/// Says nothing of work that is soon done.
class DelayedProgress {
 public:
  // Without a callback no time is set, and reached() then returns false at once. The channel and
  // the library are held by reference and have to outlive this object.
  DelayedProgress(const ProgressChannel& channel, const Library& library, std::uint64_t total)
      : channel_(channel), library_(library), total_(total) {
    if (channel.callback != nullptr) due_ = channel.clock->now() + std::chrono::milliseconds(500);
  }

  /// True when the host asks to stop.
  bool reached(EntryNumber number) {
    // The tracker is made at the first entry reached after half a second, so a shorter run never
    // calls the host.
    if (!tracker_) {
      if (!due_ || channel_.clock->now() < *due_) return false;
      tracker_.emplace(channel_, format(), static_cast<double>(total_));
      tracker_->set_step_size(0.0);
    }
    // The total is the file's size, so progress is measured by the entry's place in the file and
    // not by a count of entries.
    tracker_->set_done(number - 1);
    return tracker_->step();
  }

 private:
  std::string format() const {
    const std::vector<std::string_view> folders = split_tokens(library_.folder, "\\/");
    std::string text;
    // The text becomes a format string, so each percent sign of the folder's name is doubled: "50%
    // set" gives "50%% set  %d%% complete". Only the last part of the folder's path is shown.
    for (const char c : folders.empty() ? "" : folders.back()) text.append(c == '%' ? 2 : 1, c);
    return text + "  %d%% complete";
  }

  const ProgressChannel& channel_;
  const Library& library_;
  std::uint64_t total_;
  std::optional<std::chrono::milliseconds> due_;
  std::optional<ProgressTracker> tracker_;
};

bool extend(Indexes indexes, SdFile& file, StorePosition start, DelayedProgress progress) {
  if (!indexes.offsets || !indexes.names) return false;
  // The scan is given the offset index and extends it as it passes entries; the loop itself adds
  // only the name keys.
  StoreScan scan(file, start, &*indexes.offsets);
  while (const ReadResult<SdEntry> entry = scan.next()) {
    // By now the scan stands at the following entry, so the ordinal of the one just read is one
    // less: after the first entry the position says 2 and the key gets 1.
    const isam::Error error = indexes.names->add(name_key(*entry, scan.position().ordinal - 1),
                                                 static_cast<std::uint32_t>(entry->number));
    // The keys are committed first, so an interrupted extension may have left this one.
    if (error != isam::Error::None && error != isam::Error::DuplicateKey) return false;
    // A stop by the host is no failure. What has been indexed is still written below, and the next
    // build goes on from there.
    if (progress.reached(entry->number)) break;
  }
  // The order matters: offsets are saved only once the keys are committed. If the work breaks off
  // in between, the name index is merely ahead, and the next run meets its surplus keys as
  // duplicates. The other way round, the last offset could lack its key, and first_unindexed would
  // call for a full rebuild.
  return indexes.names->commit() == isam::Error::None && indexes.offsets->save();
}

}  // namespace

Result<std::vector<StorePosition>> entries_named_like(LibrarySet& libraries, int library,
                                                      std::string_view display_name) {
  std::optional<isam::Index> names = open_name_index(libraries, library, isam::Access::Read);
  if (!names) return Status::Failed;
  const Bytes crc = crc_key(display_name).take();
  std::vector<StorePosition> positions;
  // The search key is the bare CRC, so this lands on the first key that begins with it, and those
  // that share it follow one another. The loop ends at the first key with another CRC.
  isam::Entry entry = names->at_or_after(crc);
  for (; entry && isam::compare_keys(entry.key.view(), crc) == 0; entry = names->next()) {
    // The ordinal is read back from the key, right behind the CRC.
    positions.push_back({static_cast<EntryNumber>(entry.position),
                         ByteReader(entry.key.view().subspan(crc.size())).u32()});
  }
  // The loop also ends when reading fails, which must not pass for a complete list. An empty list
  // is a valid answer.
  if (entry.failed()) return Status::Failed;
  return positions;
}

bool build_user_structure_index(LibrarySet& libraries, int library,
                                const ProgressChannel& progress) {
  // True here means that there is nothing to index, as with a store that is absent or too short to
  // hold one entry.
  if (!is_user_library(libraries.kind_of(library))) return true;
  std::optional<SdFile> file = SdFile::open(path_of(libraries, library, StoreFile::Entries));
  if (!file || file->size() < SdFile::kMinEntryLength) return true;

  const std::optional<StorePosition> start = first_unindexed(libraries, library, *file);
  // The indexes agree with the store and no entry can be read behind the last one they hold, so
  // they are left as they are.
  if (start && !file->read(start->number)) return true;
  // Without a starting point both indexes are created anew and filled from the first entry;
  // otherwise they are opened and only extended.
  return extend(start ? Indexes::open(libraries, library) : Indexes::create(libraries, library),
                *file, start.value_or(StorePosition{}),
                DelayedProgress(progress, *libraries.find(library), file->size()));
}

bool build_selected_structure_indexes(LibrarySet& libraries, const ProgressChannel& progress) {
  bool written = true;
  for (const int library : libraries.selection()) {
    if (!is_user_library(libraries.kind_of(library))) continue;
    const auto lock = lock_for_writing(libraries, library);
    // The earlier result stands last, so a failure in one library does not keep the next from
    // being built, yet still makes the whole false. Each lock is held for its own library's turn
    // only.
    written = lock && build_user_structure_index(libraries, library, progress) && written;
  }
  return written;
}

}  // namespace radida::chem
