// What the edits of this process found and left in the ID lists of user libraries.
#include "maintenance/peaks/id_list_memory.h"

#include <utility>

namespace radida::maintenance {
namespace {

// The chunk struct itself counts too, so an unread chunk is not free: a list of one chunk with a
// record of 600 bytes and one unread chunk takes twice the struct's size plus 600.
std::size_t bytes_of(const RememberedList& list) {
  std::size_t bytes = 0;
  for (const RememberedChunk& chunk : list) {
    bytes += sizeof chunk + (chunk.stored ? chunk.stored->size() : 0);
  }
  return bytes;
}

}  // namespace

void IdListMemory::clear() {
  libraries_.clear();
  bytes_ = 0;
}

// Only the lists go. The libraries and their index entries stay, because a living IdListRecall
// holds a reference to its library. One list larger than the bound is still kept afterwards.
void IdListMemory::make_room(std::size_t bytes) {
  if (bytes_ + bytes <= kMaxBytes) return;
  for (auto& [folder, library] : libraries_) {
    for (auto& [kind, index] : library) index.lists.clear();
  }
  bytes_ = 0;
}

void IdListMemory::forget_lists(KnownIndex& index) {
  for (const auto& [name, list] : index.lists) bytes_ -= bytes_of(list.chunks);
  index.lists.clear();
}

IdListRecall::IdListRecall(IdListMemory& memory, std::string_view folder)
    : memory_(memory), library_(memory.libraries_[std::string(folder)]), edit_(++memory.edits_) {}

IdListRecall::~IdListRecall() {
  // Committed ones have left this set.
  for (const FileKind kind : changed_) memory_.forget_lists(library_[kind]);
}

std::optional<RememberedList> IdListRecall::take(UserFiles& files, FileKind index,
                                                 std::uint32_t list) {
  IdListMemory::KnownIndex& known = library_[index];
  auto [checked, first] = checked_.try_emplace(index, false);
  if (first) {
    // Taking the index's lock has shown SQLite what other processes wrote.
    const Result<isam::Revision, isam::Error> revision = files.index(index).revision();
    // The answer holds for the whole edit: keep() resets the revision, so a second comparison
    // would fail for lists of the index that are still good.
    checked->second = revision && known.revision == *revision;
    if (!checked->second) {
      memory_.forget_lists(known);
      known.revision = revision ? std::optional(*revision) : std::nullopt;
      checked->second = known.revision.has_value();
    }
  }
  if (!checked->second) return std::nullopt;
  const auto found = known.lists.find(list);
  if (found == known.lists.end() || found->second.kept_by == edit_) return std::nullopt;
  // The list leaves the memory here, so an edit that fails before keep() loses only what the next
  // one can look up in the index again.
  RememberedList chunks = std::move(found->second.chunks);
  memory_.bytes_ -= bytes_of(chunks);
  known.lists.erase(found);
  return chunks;
}

void IdListRecall::keep(FileKind index, std::uint32_t list, RememberedList chunks) {
  IdListMemory::KnownIndex& known = library_[index];
  // Until the commit the lists are true of no revision.
  known.revision.reset();
  changed_.insert(index);

  const std::size_t bytes = bytes_of(chunks);
  // Before the reference below is taken, since clearing the lists would leave it dangling.
  memory_.make_room(bytes);
  IdListMemory::List& kept = known.lists[list];
  // The difference may wrap when the list has shrunk, and the sum wraps back: 1000 + (100 - 300)
  // gives 800.
  memory_.bytes_ += bytes - bytes_of(kept.chunks);
  kept = {std::move(chunks), edit_};
}

void IdListRecall::committed(UserFiles& files) {
  // Emptying the set is what makes the destructor spare these lists.
  for (const FileKind kind : std::exchange(changed_, {})) {
    IdListMemory::KnownIndex& known = library_[kind];
    known.revision = files.is_open(kind) ? files.index(kind).committed_revision() : std::nullopt;
    if (!known.revision) memory_.forget_lists(known);
  }
}

}  // namespace radida::maintenance
