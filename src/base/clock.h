// The time by which progress reports are throttled.
#pragma once

#include <chrono>

namespace radida {

/// A monotonic clock. Only differences between readings mean anything.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::milliseconds now() const = 0;
};

}  // namespace radida
