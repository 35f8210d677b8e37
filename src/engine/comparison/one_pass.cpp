// The search without a presearch.
#include "engine/comparison/one_pass.h"

#include <algorithm>
#include <utility>

#include "engine/comparison/comparison.h"
#include "engine/comparison/key_walks.h"

namespace radida::engine {
namespace {

/// Hands out the candidates of one walk after another, library by library, from the cache where
/// it holds that library's walk. A walk that fails ends, but the next is tried.
class Candidates {
 public:
  Candidates(LibrarySet& libraries, WalkCache* cache, std::vector<KeyWalk> walks)
      : libraries_(&libraries), cache_(cache), walks_(std::move(walks)) {
    for (const KeyWalk& walk : walks_) {
      for (const int library : walk.libraries) {
        Part& part = parts_.emplace_back(Part{.walk = &walk, .library = library});
        if (cache_ != nullptr) part.kept = cache_->recall(library, walk.index, walk.range);
        if (part.kept) {
          count_ += part.kept->count;
          continue;
        }
        if (cache_ != nullptr) part.seen = cache_->revisions(library, walk.index);
        part.count = count_keys(libraries, library, walk.index, walk.range);
        count_ += part.count.value_or(0);
      }
    }
  }

  std::uint64_t count() const { return count_; }

  /// All that next() will hand out, in its order, where the cache holds every walk; else nothing.
  std::optional<std::vector<Locator>> all_kept() const {
    if (!std::ranges::all_of(parts_, [](const Part& part) { return part.kept.has_value(); })) {
      return std::nullopt;
    }
    std::vector<Locator> all;
    all.reserve(count_);
    for (const Part& part : parts_) {
      Locator found = part.kept->place;
      for (const std::uint32_t position : *part.kept->positions) {
        found.position = position;
        all.push_back(found);
      }
    }
    return all;
  }

  std::optional<Locator> next() {
    for (; current_ < parts_.size(); ++current_, taken_ = 0, search_.reset(), found_.clear()) {
      const Part& part = parts_[current_];
      // Once a library of a walk has failed, the walk passes over the libraries after it, kept
      // or not.
      if (failed_walk_ == part.walk) continue;
      if (const std::optional<Locator> found = part.kept ? next_kept(part) : next_walked(part)) {
        return found;
      }
    }
    return std::nullopt;
  }

  Status status() const { return failed_ ? Status::KeyScanFailed : Status::Ok; }

 private:
  /// One library of a walk.
  struct Part {
    const KeyWalk* walk;
    int library;
    std::optional<KeptWalk> kept{};
    // Unless it was kept:
    std::optional<WalkRevisions> seen{};  ///< nothing when the walk is not to be kept
    std::optional<std::uint32_t> count{};
  };

  std::optional<Locator> next_kept(const Part& part) {
    const std::vector<std::uint32_t>& positions = *part.kept->positions;
    if (taken_ == positions.size()) return std::nullopt;
    Locator found = part.kept->place;
    found.position = positions[taken_++];
    return found;
  }

  std::optional<Locator> next_walked(const Part& part) {
    const KeyWalk& walk = *part.walk;
    if (!search_) search_.emplace(*libraries_, walk.index, walk.range, std::span(&part.library, 1));
    const std::optional<Locator> found = search_->next();
    if (found) {
      place_ = *found;
      // All of them: the cache keeps a walk whole or not at all.
      if (part.seen) found_.push_back(found->position);
      return found;
    }
    if (search_->failed()) {
      failed_ = true;
      failed_walk_ = &walk;
    } else if (part.seen && part.count &&
               cache_->revisions(part.library, walk.index) == part.seen) {
      cache_->remember(part.library, walk.index, walk.range, *part.seen,
                       {std::make_shared<const std::vector<std::uint32_t>>(std::move(found_)),
                        place_, *part.count});
    }
    return std::nullopt;
  }

  LibrarySet* libraries_;
  WalkCache* cache_;
  std::vector<KeyWalk> walks_;
  std::vector<Part> parts_;
  std::uint64_t count_ = 0;
  const KeyWalk* failed_walk_ = nullptr;
  bool failed_ = false;

  // The part that is being handed out.
  std::size_t current_ = 0;
  std::size_t taken_ = 0;  ///< of its kept positions
  std::optional<KeySearch> search_;
  std::vector<std::uint32_t> found_;  ///< the positions that its walk has found so far
  Locator place_{};
};

}  // namespace

SearchOutcome one_pass_search(const Search& search, chem::StructureStores& stores) {
  Result<std::optional<Constraints>> constraints = constraints_of(search);
  if (!constraints || search.list.max_hits == 0) return {constraints.error()};
  Candidates candidates(search.libraries, search.walks, prepare_key_walks(search, stores));
  std::optional<Locator> candidate = candidates.next();
  if (!candidate) return {candidates.status()};

  Comparison comparison(search, *std::move(constraints), kLongHitList, candidates.count());
  // A walk that no part of can fail hands out every candidate, so that scoring some ahead of it
  // changes nothing that the search returns.
  if (const std::optional<std::vector<Locator>> all = candidates.all_kept()) {
    comparison.score_ahead(*all);
  }
  while (candidate && comparison.compare(*candidate)) candidate = candidates.next();
  SearchOutcome outcome = comparison.finish();

  ProgressTracker& tracker = comparison.tracker();
  if (!outcome.list) tracker.say(tracker.cancelled() ? "Canceled" : "No hits found");
  if (outcome.status == Status::Ok) outcome.status = candidates.status();
  return outcome;
}

}  // namespace radida::engine
