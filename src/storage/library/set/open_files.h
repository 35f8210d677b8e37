// The library files that stay open between uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <variant>

#include "isam/index.h"
#include "isam/record_file.h"
#include "storage/library/set/file_kind.h"

namespace radida {

/// Shares the file with the cache, so that it stays open for as long as someone reads it.
using DataFile = std::shared_ptr<const isam::RecordFile>;

using OpenFile = std::variant<isam::Index, DataFile>;

/// A cache of files by library and kind. When it is full, the least recently used one is closed.
class OpenFiles {
 public:
  /// Room for all that a search of a dozen libraries reads, and well within a process's limit.
  static constexpr std::size_t kCapacity = 160;

  // The pointers that these two give last until the next change.
  const OpenFile* find(int library, FileKind kind);
  const OpenFile* add(int library, FileKind kind, OpenFile file);

  void close(int library, FileKind kind);
  void close_all();

 private:
  using Name = std::uint32_t;
  using Files = std::list<std::pair<Name, OpenFile>>;

  Files files_;  ///< the most recently used first
  std::unordered_map<Name, Files::iterator> by_name_;
};

}  // namespace radida
