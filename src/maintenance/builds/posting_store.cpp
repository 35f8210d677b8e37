// Sorting the entries of a peak index into their ID lists in bounded memory.
#include "maintenance/builds/posting_store.h"

#include <algorithm>
#include <span>
#include <utility>

#include "platform/path.h"

namespace radida::maintenance {

PostingStore::PostingStore(std::string path, std::size_t capacity)
    : path_(std::move(path)),
      file_(platform::File::open(path_, platform::OpenMode::Create)),
      capacity_(capacity) {}

PostingStore::~PostingStore() {
  if (!file_) return;
  file_.reset();
  platform::remove_file(path_);
}

bool PostingStore::add(const Posting& posting) {
  pending_.push_back(posting);
  ++size_;
  return pending_.size() < capacity_ || flush();
}

bool PostingStore::flush() {
  std::ranges::sort(pending_, {}, &Posting::list);
  const std::optional<std::uint64_t> start = file_->append(std::as_bytes(std::span(pending_)));
  if (!start) return false;
  for (std::span<const Posting> rest = pending_; !rest.empty();) {
    const std::uint32_t list = rest.front().list;
    const std::size_t count = std::ranges::equal_range(rest, list, {}, &Posting::list).size();
    groups_[list].push_back({*start + (pending_.size() - rest.size()) * sizeof(Posting), count});
    rest = rest.subspan(count);
  }
  pending_.clear();
  return true;
}

std::vector<std::uint32_t> PostingStore::lists() const {
  std::vector<std::uint32_t> lists;
  lists.reserve(groups_.size());
  for (const auto& [list, groups] : groups_) lists.push_back(list);
  return lists;
}

std::optional<std::vector<Posting>> PostingStore::read(std::uint32_t list) const {
  std::vector<Posting> postings;
  for (const auto [offset, count] : groups_.at(list)) {
    postings.resize(postings.size() + count);
    const std::span<Posting> room = std::span(postings).last(count);
    if (!file_->read_exactly(offset, std::as_writable_bytes(room))) return std::nullopt;
  }
  std::ranges::sort(postings);
  return postings;
}

}  // namespace radida::maintenance
