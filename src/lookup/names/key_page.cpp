// Positions in a sorted name list, as a scroll bar shows them.
#include "lookup/names/key_page.h"

#include <algorithm>

namespace radida::lookup {
namespace {

// Keeps sample keys of a sorted index and converts between keys and sample numbers. Both
// directions extend the same vector through fetch_next, in order and only as far as the request
// needs, starting from the first key that the constructor received.
constexpr std::uint32_t kMaxSamples = 101;

}  // namespace

std::uint32_t KeyPage::bound() const { return std::min(total_, kMaxSamples); }

Result<std::uint32_t> KeyPage::position_of(ByteView key, isam::Index& index, SearchNotice& notice) {
  const auto is_below_key = [&](const isam::Key& sample) {
    return isam::compare_keys(sample, key) < 0;
  };
  while (!complete() && is_below_key(samples_.back())) {
    if (const Status status = fetch_next(index, notice); status != Status::Ok) return status;
  }
  // Of 101 samples only 100 lie below the last key, yet it must give 101, the end of the scroll
  // bar.
  if (complete() && isam::compare_keys(samples_.back(), key) <= 0) return bound();
  return static_cast<std::uint32_t>(std::ranges::partition_point(samples_, is_below_key) -
                                    samples_.begin());
}

Result<isam::Key> KeyPage::sample(std::uint32_t number, isam::Index& index, SearchNotice& notice) {
  number = std::min(number, bound() - 1);
  while (samples_.size() <= number) {
    if (const Status status = fetch_next(index, notice); status != Status::Ok) return status;
  }
  return samples_[number];
}

std::uint32_t KeyPage::ordinal_of(std::size_t sample) const {
  // With 1001 keys, sample 1 is key 10 and sample 100 is key 1000, the last. The product needs 64
  // bits. A single key is complete from the start, so the divisor is not 0 here.
  return static_cast<std::uint32_t>(std::uint64_t{total_ - 1} * sample / (bound() - 1));
}

/// Skipping from the previous sample reaches the key at the next percent without starting over.
Status KeyPage::fetch_next(isam::Index& index, SearchNotice& notice) {
  isam::Entry entry = index.at_or_after(samples_.back());
  if (entry) entry = index.skip(ordinal_of(samples_.size()) - ordinal_of(samples_.size() - 1));
  if (!entry) return Status::NameIndexUnusable;
  samples_.push_back(entry.key);
  return notice.step() ? Status::Cancelled : Status::Ok;
}

}  // namespace radida::lookup
