// The system's time.
#pragma once

#include <string>

#include "base/clock.h"

namespace radida::platform {

class SteadyClock final : public Clock {
 public:
  std::chrono::milliseconds now() const override;
};

/// Exact only to the system's timer tick, a few milliseconds, and several times cheaper to read: it
/// throttles progress reports, for which a search reads the time at each library spectrum.
class CoarseClock final : public Clock {
 public:
  std::chrono::milliseconds now() const override;
};

/// The local time as the logs have it: "Mar  7 09:05:00 2026".
std::string time_text();

/// The local time as the edit log has it: "2026-03-07-09:05:00".
std::string numeric_time_text();

}  // namespace radida::platform
