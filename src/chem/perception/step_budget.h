// A limit on searches that backtrack, which on large fused ring systems might not end for years.
#pragma once

#include <cstdint>

namespace radida::chem {

class StepBudget {
 public:
  /// A second or two of work, and a few times what the worst drawings of C60 take.
  static constexpr std::uint64_t kUsualLimit = 50'000'000;

  explicit StepBudget(std::uint64_t limit = kUsualLimit) : limit_(limit) {}

  /// False once the budget is used up.
  bool spend(std::uint64_t steps = 1) { return (steps_ += steps) <= limit_; }
  bool exhausted() const { return steps_ > limit_; }

 private:
  std::uint64_t limit_;
  std::uint64_t steps_ = 0;
};

}  // namespace radida::chem
