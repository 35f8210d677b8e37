// The library files that stay open between uses.
#include "storage/library/set/open_files.h"

#include <utility>

namespace radida {
namespace {

// Keeps opened files in a list ordered by use, with a map from a packed number to the list node.
// Library 3 and kind 5 pack to 0x305, so a kind must fit in 8 bits to stay distinct.
std::uint32_t name_of(int library, FileKind kind) {
  return static_cast<std::uint32_t>(library) << 8 | static_cast<std::uint32_t>(kind);
}

}  // namespace

const OpenFile* OpenFiles::find(int library, FileKind kind) {
  const auto found = by_name_.find(name_of(library, kind));
  if (found == by_name_.end()) return nullptr;
  // Splicing relinks the node without moving it, so the iterators in the map stay valid.
  files_.splice(files_.begin(), files_, found->second);
  return &files_.front().second;
}

const OpenFile* OpenFiles::add(int library, FileKind kind, OpenFile file) {
  if (files_.size() == kCapacity) {
    // The map entry goes first, because its key is read from the node that pop_back() destroys.
    by_name_.erase(files_.back().first);
    files_.pop_back();
  }
  // Both allocations come before either container changes for good.
  Files added;
  added.emplace_back(name_of(library, kind), std::move(file));
  by_name_[added.front().first] = added.begin();
  files_.splice(files_.begin(), added);
  return &files_.front().second;
}

void OpenFiles::close(int library, FileKind kind) {
  if (const auto entry = by_name_.extract(name_of(library, kind))) files_.erase(entry.mapped());
}

void OpenFiles::close_all() {
  by_name_.clear();
  files_.clear();
}

}  // namespace radida
