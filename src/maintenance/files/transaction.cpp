// One change to a user library, made to all of its files or to none.
#include "maintenance/files/transaction.h"

#include <algorithm>
#include <array>
#include <ranges>
#include <span>
#include <tuple>
#include <utility>

namespace radida::maintenance {
namespace {

using isam::Error;

/// A peak index takes some forty changes of keys from an add: room for sixteen at first spares the
/// copies that growing from one would make.
constexpr std::size_t kFirstRoomForChanges = 16;

/// An add commits these first, and then the other indexes; a delete does the reverse. Texts that
/// are left without their ID are dropped when the ID is next given out. The formula and weight keys
/// follow the ID closely so that a delete can tell an unfinished spectrum from a damaged index.
/// And a delete finds the alphabetic key of a name through its alphanumeric one.
constexpr std::array kFirstToCommit = {FileKind::PeakTextIndex, FileKind::RiTextIndex,
                                       FileKind::IdIndex,       FileKind::FormulaIndex,
                                       FileKind::WeightIndex,   FileKind::AlphanumericNameIndex};

}  // namespace

Error Transaction::add_key(const IndexEntry& entry) { return record({entry, true}); }

Error Transaction::remove_key(const IndexEntry& entry) { return record({entry, false}); }

Result<std::vector<IndexEntry>, Error> Transaction::entries_with_prefix(FileKind index,
                                                                        ByteView prefix) {
  std::vector<IndexEntry> entries;
  if (const Error error = entries_with_prefix(index, prefix, entries); error != Error::None) {
    return error;
  }
  return entries;
}

Error Transaction::entries_with_prefix(FileKind index, ByteView prefix,
                                       std::vector<IndexEntry>& entries) {
  isam::Index& keys = files_.index(index);
  entries.clear();
  isam::Entry entry = keys.at_or_after(prefix);
  for (; entry && isam::compare_keys(entry.key, prefix) == 0; entry = keys.next()) {
    entries.push_back({index, entry.key, entry.position});
  }
  return entry.error;
}

std::optional<std::uint32_t> Transaction::add_record(FileKind data, ByteView record) {
  const std::optional<std::uint32_t> position = files_.records(data).add(record);
  if (position) added_records_[data].push_back(*position);
  return position;
}

void Transaction::release_record(FileKind data, std::uint32_t position) {
  released_records_[data].push_back(position);
}

void Transaction::rewrite_record(FileKind data, std::uint32_t position, Bytes before, Bytes after) {
  rewrites_.push_back({data, position, std::move(before), std::move(after)});
}

Status Transaction::commit(CommitOrder order) {
  const std::vector<FileKind> indexes = changed_indexes(order);
  const auto failed = std::ranges::find_if(
      indexes, [&](FileKind index) { return files_.index(index).commit() != Error::None; });
  if (failed == indexes.end() && rewrite_records()) {
    if (!free_records(released_records_)) note_flaw(Status::RecordNotReleased);
    return Status::Ok;
  }

  // Should this stop halfway too, the library is as if the process had died at that point.
  roll_back();
  const auto committed = std::span(indexes.begin(), failed);
  if (std::ranges::all_of(std::views::reverse(committed),
                          [&](FileKind index) { return take_back(index); })) {
    free_records(added_records_);
  }
  return failed == indexes.end() ? Status::RecordNotWritten : Status::FilesNotFlushed;
}

void Transaction::abandon() {
  roll_back();
  free_records(added_records_);
}

Error Transaction::apply(const KeyChange& change) {
  const auto& [kind, key, position] = change.entry;
  isam::Index& index = files_.index(kind);
  return change.added ? index.add(key, position) : index.remove(key, position);
}

Error Transaction::record(const KeyChange& change) {
  // An index whose change fails needs rolling back like the rest.
  std::vector<KeyChange>& changes = changes_[change.entry.index];
  if (changes.capacity() == 0) changes.reserve(kFirstRoomForChanges);
  const Error error = apply(change);
  if (error == Error::None) changes.push_back(change);
  return error;
}

std::vector<FileKind> Transaction::changed_indexes(CommitOrder order) const {
  const auto changed = std::views::keys(changes_);
  std::vector<FileKind> indexes(changed.begin(), changed.end());
  std::ranges::stable_sort(indexes, {},
                           [](FileKind index) { return std::ranges::find(kFirstToCommit, index); });
  if (order == CommitOrder::ForRemoving) std::ranges::reverse(indexes);
  return indexes;
}

bool Transaction::rewrite_records() {
  const auto failed = std::ranges::find_if(rewrites_, [&](const Rewrite& rewrite) {
    return !files_.records(rewrite.data).overwrite(rewrite.position, rewrite.after);
  });
  if (failed == rewrites_.end()) return true;
  for (const Rewrite& rewrite : std::span(rewrites_.begin(), failed + 1)) {
    std::ignore = files_.records(rewrite.data).overwrite(rewrite.position, rewrite.before);
  }
  return false;
}

bool Transaction::take_back(FileKind index) {
  const bool undone =
      std::ranges::all_of(std::views::reverse(changes_[index]), [&](const KeyChange& change) {
        return apply({change.entry, !change.added}) == Error::None;
      });
  if (undone && files_.index(index).commit() == Error::None) return true;
  files_.index(index).rollback();
  return false;
}

void Transaction::roll_back() {
  for (const FileKind index : std::views::keys(changes_)) files_.index(index).rollback();
}

bool Transaction::free_records(const Positions& positions) {
  bool freed = true;
  for (const auto& [data, list] : positions) {
    isam::RecordFile& file = files_.records(data);
    for (const std::uint32_t position : list) freed &= file.release(position);
    freed &= file.commit();
  }
  return freed;
}

}  // namespace radida::maintenance
