// What the edits of this process found and left in the ID lists of user libraries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "maintenance/files/transaction.h"

namespace radida::maintenance {

/// One chunk of an ID list, as its index and its data file hold it.
struct RememberedChunk {
  IndexEntry entry;  ///< with the key as the index stores it
  /// The whole record; nothing for a chunk that was not read.
  std::optional<Bytes> stored;
};

/// The chunks of one list, in the order of their keys.
using RememberedList = std::vector<RememberedChunk>;

class IdListRecall;

/// The ID lists of the peak indexes that edits of this process looked up and changed, so that the
/// next edit of the library need not look them up again. What it knows of an index serves only
/// while the index is at the revision that the commit of the edit that last changed it left: any
/// other commit, by this process or another, makes the next edit forget the index. That covers the
/// data files too, whose chunks change only with their keys, under the lock of the library's one
/// writer.
class IdListMemory {
 public:
  /// Of lists and chunks in all. An add changes a hundred lists or so, of a kilobyte each.
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

  /// Forgets everything. Not while an edit recalls from it.
  void clear();

 private:
  friend class IdListRecall;

  struct List {
    RememberedList chunks;
    std::uint64_t kept_by = 0;  ///< the edit that changed it last
  };
  struct KnownIndex {
    /// The revision that the lists are true of; nothing while an edit changes them.
    std::optional<isam::Revision> revision;
    std::unordered_map<std::uint32_t, List> lists;
  };
  using Library = std::map<FileKind, KnownIndex>;

  /// Makes room for `bytes` more, forgetting all lists when they would pass the bound.
  void make_room(std::size_t bytes);
  void forget_lists(KnownIndex& index);

  std::map<std::string, Library, std::less<>> libraries_;
  std::size_t bytes_ = 0;
  std::uint64_t edits_ = 0;
};

/// What one edit of a library knows from the edits before it, and tells the next. What it changed
/// is forgotten unless the edit has committed. The memory must outlive it, and is not cleared while
/// it lives.
class IdListRecall {
 public:
  IdListRecall(IdListMemory& memory, std::string_view folder);
  IdListRecall(const IdListRecall&) = delete;
  IdListRecall& operator=(const IdListRecall&) = delete;
  ~IdListRecall();

  /// The chunks of `list` in `index`, which is open in this edit, as the last edit that changed the
  /// index left them, which the memory gives up; nothing when they are not known, or this edit has
  /// already changed them.
  std::optional<RememberedList> take(UserFiles& files, FileKind index, std::uint32_t list);

  /// What `list` is to hold once this edit has committed.
  void keep(FileKind index, std::uint32_t list, RememberedList chunks);

  /// After the edit has committed every file in `files`.
  void committed(UserFiles& files);

 private:
  IdListMemory& memory_;
  IdListMemory::Library& library_;
  std::uint64_t edit_;
  /// Whether the memory's lists of the index may serve this edit: they were true of the revision
  /// that its first look found, or were forgotten then.
  std::map<FileKind, bool> checked_;
  std::set<FileKind> changed_;
};

/// Names a list of a nominal peak index for the memory.
constexpr std::uint32_t remembered_list_name(std::uint16_t value, std::uint8_t bucket,
                                             std::uint8_t segment) {
  return std::uint32_t{value} << 16 | std::uint32_t{bucket} << 8 | segment;
}

}  // namespace radida::maintenance
