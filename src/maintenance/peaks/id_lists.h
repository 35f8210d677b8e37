// Adding IDs to, and removing them from, the chunked lists of one nominal peak index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/status.h"
#include "maintenance/files/transaction.h"
#include "maintenance/peaks/id_list_memory.h"
#include "maintenance/peaks/peak_selection.h"
#include "storage/library/nominal_id_list.h"

namespace radida::maintenance {

/// The size in bytes to which a full chunk of `size` bytes grows, in a list whose chunks take
/// `total` bytes. A size of 0 starts a new chunk.
std::size_t id_list_chunk_size(std::size_t size, std::size_t total, std::size_t slot_width);

/// The index must be open, and the transaction must outlive this.
class IdLists {
 public:
  IdLists(Transaction& transaction, FileKind index);

  /// `precursor` is in tenths of m/z, for an index that keeps it.
  Status add(PeakFeature list, std::uint32_t id, std::uint16_t precursor);

  /// An ID that is not in the list is no error.
  Status remove(PeakFeature list, std::uint32_t id);

 private:
  struct Chunk {
    std::optional<std::size_t> place;  ///< in `chunks_`; nothing for a new chunk
    Bytes stored_bytes;
    Bytes slots;  ///< whole slots, as they are to be written
    /// The first free slot; every slot before it holds an ID.
    std::size_t free_slot = 0;
  };

  /// Into `chunks_`.
  Status find_chunks(const NominalKey& list);
  std::optional<Chunk> read(std::size_t place);
  Chunk chunk_with_room();
  Status store_in_place(NominalKey list, Chunk chunk);
  Status store_anew(NominalKey list, const Chunk& chunk);
  /// Tells the recall what the list holds once the edit commits: its chunks as found, but for the
  /// one at `replaced`, with `added` in its key's place among them.
  void remember(const NominalKey& list, std::optional<std::size_t> replaced,
                std::optional<RememberedChunk> added);
  /// The entry that lookups find for the key.
  IndexEntry stored_entry(const NominalKey& key, std::uint32_t position);
  Status add_key(const NominalKey& key, std::uint32_t position);

  Transaction& transaction_;
  FileKind index_;
  FileKind data_;
  NominalLayout layout_;
  /// Those of the list at hand, with their records where they are known.
  RememberedList chunks_;
  /// What the index gave for the list at hand, in the room of what it gave for those before it.
  std::vector<IndexEntry> entries_;
};

}  // namespace radida::maintenance
