// A clock that a test winds by hand.
#pragma once

#include "base/clock.h"

namespace radida::test {

class ManualClock final : public Clock {
 public:
  std::chrono::milliseconds now() const override { return now_; }
  void advance(int milliseconds) { now_ += std::chrono::milliseconds(milliseconds); }

 private:
  std::chrono::milliseconds now_{1000};
};

}  // namespace radida::test
