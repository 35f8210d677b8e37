// Collecting the spectra whose keys lie in one range after another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/progress.h"
#include "search_api/ranges/candidate_filter.h"
#include "storage/library/keys/key_search.h"

namespace radida::api {

/// One search over the selected libraries. Each range gets an equal share of the progress bar.
class RangeSearch {
 public:
  /// `hits` is the room for new entries.
  RangeSearch(LibrarySet& libraries, FileKind index, CandidateFilter filter,
              std::span<Locator> hits, const ProgressChannel& progress, std::uint64_t range_count);

  /// In the exact-mass index: take the isotopologues up to that rank in place of the monoisotopic
  /// mass.
  void set_rank_limit(std::uint32_t limit) { rank_limit_ = limit; }

  /// False once the search is over: the list is full, the host has cancelled, or a read failed.
  bool search(const KeyRange& range);

  /// Sends the last report. Ok or CandidateUnreadable; a cancelled search keeps what it has.
  Status finish();

  std::size_t count() const { return count_; }
  bool full() const { return count_ == hits_.size(); }

 private:
  bool running() const { return status_ == Status::Ok && !cancelled_ && !full(); }
  void start_tracker(const KeyRange& range);
  bool has_wanted_rank(const isam::Key& key) const;

  LibrarySet& libraries_;
  FileKind index_;
  CandidateFilter filter_;
  std::span<Locator> hits_;
  ProgressChannel progress_;
  std::uint64_t range_count_;
  std::uint32_t rank_limit_ = 0;

  std::uint64_t ranges_begun_ = 0;
  std::optional<ProgressTracker> tracker_;
  std::size_t count_ = 0;
  bool cancelled_ = false;
  Status status_ = Status::Ok;
};

}  // namespace radida::api
