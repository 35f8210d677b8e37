// Collecting the spectra whose keys lie in one range after another.
#include "search_api/ranges/range_search.h"

#include <algorithm>
#include <utility>

#include "base/numbers.h"
#include "storage/library/keys/index_keys.h"

namespace radida::api {

RangeSearch::RangeSearch(LibrarySet& libraries, FileKind index, CandidateFilter filter,
                         std::span<Locator> hits, const ProgressChannel& progress,
                         std::uint64_t range_count)
    : libraries_(libraries),
      index_(index),
      filter_(std::move(filter)),
      hits_(hits),
      progress_(progress),
      range_count_(range_count) {
  // An empty or reversed span is replaced by 0 to 100, in this object's own copy of the channel.
  if (progress_.start >= progress_.end) {
    progress_.start = 0;
    progress_.end = 100;
  }
}

bool RangeSearch::search(const KeyRange& range) {
  if (!running()) return false;
  start_tracker(range);
  // Running out of keys returns true, so the caller goes on to the next range. A false running()
  // ends the loop instead, and its check for a full list also guarantees room for the next hit.
  for (KeySearch keys(libraries_, index_, range); running();) {
    const std::optional<Locator> candidate = keys.next();
    if (!candidate) return true;
    // Steps before the rank test, because the tracker's total counts every key in the range,
    // including those that are dropped.
    cancelled_ = tracker_ && tracker_->step();
    if (!has_wanted_rank(keys.key())) continue;
    const Result<bool> kept = filter_.filter_range_candidate(*candidate);
    status_ = kept.error();
    if (kept.value_or(false)) hits_[count_++] = *candidate;
  }
  return false;
}

Status RangeSearch::finish() {
  if (tracker_ && cancelled_) {
    tracker_->say("Search canceled.");
  } else if (tracker_) {
    tracker_->step(Report::Now);
  }
  return status_;
}

void RangeSearch::start_tracker(const KeyRange& range) {
  if (progress_.callback == nullptr) return;
  // With three ranges from 0 to 100 the bounds are 0, 33, 67 and 100, each range starting where
  // the last one ended. The range count must cover all calls of search, or the share would run
  // past the end.
  const auto percent_at = [&](std::uint64_t ranges_done) {
    const auto covered = static_cast<double>(ranges_done) * (progress_.end - progress_.start);
    return round_half_up<std::int8_t>(progress_.start +
                                      covered / static_cast<double>(range_count_));
  };
  ProgressChannel share = progress_;
  share.start = percent_at(ranges_begun_);
  share.end = percent_at(++ranges_begun_);
  const std::uint64_t keys = count_keys(libraries_, libraries_.selection(), index_, range);
  tracker_.emplace(share, "%d%% complete.", std::max(static_cast<double>(keys), 1.0));
}

bool RangeSearch::has_wanted_rank(const isam::Key& key) const {
  if (index_ != FileKind::ExactMassIndex) return true;
  const std::uint32_t rank = ExactMassKey::decode(key).rank;
  // A limit of 0 keeps rank 0 alone; a limit of 2 keeps ranks 1 and 2 but not 0.
  return rank_limit_ == 0 ? rank == 0 : rank >= 1 && rank <= rank_limit_;
}

}  // namespace radida::api
