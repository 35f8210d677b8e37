// "struct.db": the packed structures of the first main library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/result.h"
#include "chem/main_structures/packed_entry.h"
#include "platform/file.h"
#include "storage/library/set/library_set.h"

namespace radida::chem {

/// Opens the file on the first read and keeps it until close(). The set must outlive it.
class StructDb {
 public:
  struct Entry {
    Trailer trailer;
    std::uint64_t next_offset = 0;
  };

  explicit StructDb(const LibrarySet& libraries) : libraries_(libraries) {}

  /// The record is cleared first; after a failure it holds what was decoded before it.
  Result<Entry> read(std::uint64_t offset, StructureRecord& structure);

  /// Due whenever the libraries' files are closed.
  void close() { file_.reset(); }

 private:
  bool open();

  const LibrarySet& libraries_;
  std::optional<platform::File> file_;
};

struct StructurePair {
  Status status = Status::Ok;
  TrailerKind trailer = TrailerKind::None;  ///< of the second entry, if one was read
  std::uint32_t derivative_id = 0;
};

/// Reads a structure and, where it announces one, its derivative, whose groups go into `text` as in
/// "+ TMS 2". IncompletePair when the second entry is no derivative or there is no such text.
/// Without a text buffer only the first entry is read.
StructurePair read_struct_db_pair(StructDb& file, std::uint64_t offset,
                                  std::span<StructureRecord, 2> structures, std::span<char> text);

}  // namespace radida::chem
