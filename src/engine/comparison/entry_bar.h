// The score that a spectrum must beat to enter a hit list that ranks by match factor.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace radida::engine {

/// Keeps the best match factors, in tenths, of as many spectra as the list has room for. Scores
/// only rise, so a spectrum that scores below the least of them ranks below every one of them,
/// whatever comes later and whatever the order of ties, and cannot be listed.
class EntryBar {
 public:
  explicit EntryBar(std::size_t room) : room_(room) { best_.reserve(room); }

  void offer(std::int16_t match) {
    if (best_.size() < room_) {
      best_.push_back(match);
      std::ranges::push_heap(best_, std::greater{});
    } else if (room_ > 0 && match > best_.front()) {
      std::ranges::pop_heap(best_, std::greater{});
      best_.back() = match;
      std::ranges::push_heap(best_, std::greater{});
    } else {
      return;
    }
    if (best_.size() == room_ && best_.front() > 0) {
      // Half a tenth below the least, so that no rounding to tenths lifts a score below it to it.
      in_percent_ = (best_.front() - 0.5) / 10.0;
    }
  }

  /// In percent: a spectrum whose match factor is below it cannot be listed. 0 until the list
  /// would be full of spectra that scored. Asked for nearly every candidate, so it is worked out
  /// as the bar rises rather than at each asking.
  double in_percent() const { return in_percent_; }

 private:
  std::size_t room_;
  std::vector<std::int16_t> best_;  ///< a heap, the least on top
  double in_percent_ = 0.0;
};

}  // namespace radida::engine
