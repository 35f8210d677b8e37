// Adding IDs to, and removing them from, the chunked lists of one nominal peak index.
#include "maintenance/peaks/id_lists.h"

#include <algorithm>
#include <array>
#include <utility>

namespace radida::maintenance {
namespace {

NominalKey list_key(PeakFeature list, std::uint32_t id) {
  return {.value = list.value, .bucket = list.bucket, .segment = id_segment_of(id)};
}

/// The number of IDs in the slots, and in an index that keeps precursors, their range. The first
/// `leading_ids` slots are known to hold IDs, which spares counting them again.
NominalKey summarised(NominalKey key, const NominalLayout& layout, ByteView slots,
                      std::size_t leading_ids = 0) {
  const std::size_t slot_count = layout.slot_count(slots);
  if (!layout.precursors) {
    std::size_t used = std::min(leading_ids, slot_count);
    for (std::size_t index = used; index < slot_count; ++index) {
      used += layout.slot_at(slots, index).id_offset != 0 ? 1 : 0;
    }
    key.count = static_cast<std::uint16_t>(used);
    return key;
  }
  key.min_precursor = UINT16_MAX;
  for (std::size_t index = 0; index < slot_count; ++index) {
    const IdSlot slot = layout.slot_at(slots, index);
    if (slot.id_offset == 0) continue;
    ++key.count;
    key.min_precursor = std::min(key.min_precursor, slot.precursor);
    key.max_precursor = std::max(key.max_precursor, slot.precursor);
  }
  return key;
}

}  // namespace

std::size_t id_list_chunk_size(std::size_t size, std::size_t total, std::size_t slot_width) {
  constexpr std::array<std::size_t, 16> kSizes = {2,   4,   6,   14,  26,  44,   72,   112,
                                                  172, 262, 400, 600, 800, 1200, 1600, 2000};
  // A list that has already filled a chunk is not going to stay small.
  const std::size_t head_start = 200 * slot_width;
  const bool is_long = size == 0 ? total > 0 : total >= kMaxIdListBytes;
  if (is_long && size < head_start) return head_start;

  for (const std::size_t next : kSizes) {
    if (next >= size + slot_width) return (next + slot_width - 1) / slot_width * slot_width;
  }
  return kMaxIdListBytes;
}

IdLists::IdLists(Transaction& transaction, FileKind index)
    : transaction_(transaction),
      index_(index),
      data_(data_kind_of(index).value_or(index)),
      layout_{.segments = has_32bit_ids(transaction.files().kind()),
              .precursors = index == FileKind::PeakPm0Index} {}

Status IdLists::add(PeakFeature list, std::uint32_t id, std::uint16_t precursor) {
  if (const Status status = find_chunks(list_key(list, id)); status != Status::Ok) return status;
  Chunk chunk = chunk_with_room();
  layout_.set_slot(chunk.slots, chunk.free_slot, {id_offset_of(id), precursor});
  const bool grown = chunk.slots.size() != chunk.stored_bytes.size();
  return grown ? store_anew(list_key(list, id), chunk)
               : store_in_place(list_key(list, id), std::move(chunk));
}

Status IdLists::remove(PeakFeature list, std::uint32_t id) {
  if (const Status status = find_chunks(list_key(list, id)); status != Status::Ok) return status;
  const std::size_t width = layout_.slot_width();
  for (std::size_t place = 0; place < chunks_.size(); ++place) {
    std::optional<Chunk> chunk = read(place);
    if (!chunk) continue;
    const std::size_t slot = layout_.find_slot(chunk->slots, id_offset_of(id));
    if (slot == layout_.slot_count(chunk->slots)) continue;
    // The slots behind it move up, and the last one is freed.
    const auto removed = chunk->slots.begin() + static_cast<std::ptrdiff_t>(slot * width);
    std::fill(std::copy(removed + static_cast<std::ptrdiff_t>(width), chunk->slots.end(), removed),
              chunk->slots.end(), std::byte{});
    // Not in place: the ID must leave the list before it leaves the library.
    return store_anew(list_key(list, id), *chunk);
  }
  return Status::Ok;
}

Status IdLists::find_chunks(const NominalKey& list) {
  if (IdListRecall* const recall = transaction_.recall()) {
    const std::uint32_t name = remembered_list_name(list.value, list.bucket, list.segment);
    if (std::optional<RememberedList> known = recall->take(transaction_.files(), index_, name)) {
      chunks_ = *std::move(known);
      return Status::Ok;
    }
  }
  const isam::Key key = layout_.encode_key(list);
  const isam::Error error =
      transaction_.entries_with_prefix(index_, key.view().first(layout_.prefix_length()), entries_);
  chunks_.clear();
  for (const IndexEntry& entry : entries_) chunks_.push_back({entry, std::nullopt});
  return error == isam::Error::None ? Status::Ok : Status::IdListUnreadable;
}

/// A damaged chunk is passed over, so that it does not block every later edit.
std::optional<IdLists::Chunk> IdLists::read(std::size_t place) {
  RememberedChunk& known = chunks_[place];
  Chunk chunk{place};
  if (known.stored) {
    chunk.stored_bytes = *known.stored;
  } else {
    const isam::RecordFile& file = transaction_.files().records(data_);
    if (file.read(known.entry.position, chunk.stored_bytes, kMaxIdListBytes) != Status::Ok) {
      transaction_.note_flaw(Status::IdListUnreadable);
      return std::nullopt;
    }
    if (transaction_.recall() != nullptr) known.stored = chunk.stored_bytes;
  }
  // A last slot that is incomplete is not written back.
  const std::size_t whole = layout_.slot_count(chunk.stored_bytes) * layout_.slot_width();
  chunk.slots.assign(chunk.stored_bytes.begin(),
                     chunk.stored_bytes.begin() + static_cast<std::ptrdiff_t>(whole));
  return chunk;
}

/// The first chunk with a free slot, or else the first that can grow, or else a new one.
IdLists::Chunk IdLists::chunk_with_room() {
  const std::size_t width = layout_.slot_width();
  std::size_t total = 0;
  Chunk growing;
  for (std::size_t place = 0; place < chunks_.size(); ++place) {
    // Most chunks of a long list are full, and their keys say so.
    if (layout_.decode_key(chunks_[place].entry.key).value_or(NominalKey{}).count * width >=
        kMaxIdListBytes) {
      total += kMaxIdListBytes;
      continue;
    }
    std::optional<Chunk> chunk = read(place);
    if (!chunk) continue;
    chunk->free_slot = layout_.find_slot(chunk->slots, 0);
    if (chunk->free_slot < layout_.slot_count(chunk->slots)) return *std::move(chunk);
    const std::size_t size = chunk->slots.size();
    total += size;
    if (!growing.place && size < kMaxIdListBytes) growing = *std::move(chunk);
  }
  // A chunk that grows had no free slot, so the first is the first of those that it gains.
  growing.free_slot = layout_.slot_count(growing.slots);
  growing.slots.resize(id_list_chunk_size(growing.slots.size(), total, width) / width * width);
  return growing;
}

Status IdLists::store_in_place(NominalKey list, Chunk chunk) {
  if (!chunk.place || transaction_.remove_key(chunks_[*chunk.place].entry) != isam::Error::None) {
    return Status::PeakKeyNotRemoved;
  }
  // The search for a free slot passed over IDs alone.
  const NominalKey key = summarised(list, layout_, chunk.slots, chunk.free_slot);
  const std::uint32_t position = chunks_[*chunk.place].entry.position;
  // Only a record of whole slots is changed in place, so that it becomes the slots.
  std::optional<Bytes> stored;
  if (transaction_.recall() != nullptr) stored = chunk.slots;
  transaction_.rewrite_record(data_, position, std::move(chunk.stored_bytes),
                              std::move(chunk.slots));
  if (const Status status = add_key(key, position); status != Status::Ok) return status;
  if (stored)
    remember(list, chunk.place, RememberedChunk{stored_entry(key, position), std::move(stored)});
  return Status::Ok;
}

Status IdLists::store_anew(NominalKey list, const Chunk& chunk) {
  if (chunk.place) {
    if (transaction_.remove_key(chunks_[*chunk.place].entry) != isam::Error::None) {
      return Status::PeakKeyNotRemoved;
    }
    transaction_.release_record(data_, chunks_[*chunk.place].entry.position);
  }
  const NominalKey key = summarised(list, layout_, chunk.slots, chunk.free_slot);
  if (key.count == 0) {
    remember(list, chunk.place, std::nullopt);
    return Status::Ok;
  }

  const auto position = transaction_.add_record(data_, chunk.slots);
  if (!position) return Status::RecordNotWritten;
  if (const Status status = add_key(key, *position); status != Status::Ok) return status;
  remember(list, chunk.place, RememberedChunk{stored_entry(key, *position), chunk.slots});
  return Status::Ok;
}

void IdLists::remember(const NominalKey& list, std::optional<std::size_t> replaced,
                       std::optional<RememberedChunk> added) {
  IdListRecall* const recall = transaction_.recall();
  if (recall == nullptr) return;
  if (replaced) chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(*replaced));
  if (added) {
    const auto later = std::ranges::find_if(chunks_, [&](const RememberedChunk& chunk) {
      return isam::compare_keys(chunk.entry.key.view(), added->entry.key.view()) > 0;
    });
    chunks_.insert(later, *std::move(added));
  }
  recall->keep(index_, remembered_list_name(list.value, list.bucket, list.segment),
               std::move(chunks_));
  chunks_.clear();
}

IndexEntry IdLists::stored_entry(const NominalKey& key, std::uint32_t position) {
  const isam::Key stored =
      transaction_.files().index(index_).stored_key(layout_.encode_key(key).view(), position);
  return {index_, stored, position};
}

Status IdLists::add_key(const NominalKey& key, std::uint32_t position) {
  const isam::Error error = transaction_.add_key({index_, layout_.encode_key(key), position});
  return error == isam::Error::None ? Status::Ok : Status::PeakKeyNotAdded;
}

}  // namespace radida::maintenance
