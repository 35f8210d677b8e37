// Positions in a sorted name list, as a scroll bar shows them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/result.h"
#include "isam/index.h"
#include "lookup/names/notice.h"

namespace radida::lookup {

/// Up to 101 evenly spaced keys of one index, fetched as far as they are needed. Fetching moves the
/// index's cursor, and may end with Cancelled or NameIndexUnusable.
class KeyPage {
 public:
  /// For an index of `total` keys, at least one.
  KeyPage(std::uint32_t total, const isam::Key& first) : total_(total), samples_{first} {}

  std::uint32_t total() const { return total_; }

  /// The number of samples. Positions run from 0 to this.
  std::uint32_t bound() const;

  /// The number of samples below `key`, but the last key has the last position.
  Result<std::uint32_t> position_of(ByteView key, isam::Index& index, SearchNotice& notice);

  /// The sample of that number, or the last one.
  Result<isam::Key> sample(std::uint32_t number, isam::Index& index, SearchNotice& notice);

 private:
  bool complete() const { return samples_.size() == bound(); }
  std::uint32_t ordinal_of(std::size_t sample) const;
  Status fetch_next(isam::Index& index, SearchNotice& notice);

  std::uint32_t total_;
  std::vector<isam::Key> samples_;
};

}  // namespace radida::lookup
