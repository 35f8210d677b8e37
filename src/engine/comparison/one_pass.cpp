// The search without a presearch.
#include "engine/comparison/one_pass.h"

#include <algorithm>
#include <utility>

#include "engine/comparison/comparison.h"
#include "engine/comparison/key_walks.h"

namespace radida::engine {
namespace {

/// Hands out the candidates of one walk after another. A walk that fails ends, but the next is
/// tried.
class Candidates {
 public:
  Candidates(LibrarySet& libraries, const std::vector<KeyWalk>& walks) {
    for (const KeyWalk& walk : walks) {
      count_ += count_keys(libraries, walk.libraries, walk.index, walk.range);
      searches_.emplace_back(libraries, walk.index, walk.range, walk.libraries);
    }
  }

  std::uint64_t count() const { return count_; }

  std::optional<Locator> next() {
    for (; current_ < searches_.size(); ++current_) {
      if (const std::optional<Locator> found = searches_[current_].next()) return found;
    }
    return std::nullopt;
  }

  Status status() const {
    return std::ranges::any_of(searches_, &KeySearch::failed) ? Status::KeyScanFailed : Status::Ok;
  }

 private:
  std::vector<KeySearch> searches_;
  std::size_t current_ = 0;
  std::uint64_t count_ = 0;
};

}  // namespace

SearchOutcome one_pass_search(const Search& search, chem::StructureStores& stores) {
  Result<std::optional<Constraints>> constraints = constraints_of(search);
  if (!constraints || search.list.max_hits == 0) return {constraints.error()};
  Candidates candidates(search.libraries, prepare_key_walks(search, stores));
  std::optional<Locator> candidate = candidates.next();
  if (!candidate) return {candidates.status()};

  Comparison comparison(search, *std::move(constraints), kLongHitList, candidates.count());
  while (candidate && comparison.compare(*candidate)) candidate = candidates.next();
  SearchOutcome outcome = comparison.finish();

  ProgressTracker& tracker = comparison.tracker();
  if (!outcome.list) tracker.say(tracker.cancelled() ? "Canceled" : "No hits found");
  if (outcome.status == Status::Ok) outcome.status = candidates.status();
  return outcome;
}

}  // namespace radida::engine
