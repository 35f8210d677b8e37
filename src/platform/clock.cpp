// The system's time.
#include "platform/clock.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "platform/os.h"

namespace radida::platform {

// Offers time in two forms: millisecond counts behind the Clock interface, for measuring spans,
// and local calendar time as text for the logs. Counts of the steady clock have no fixed calendar
// origin, so only their differences mean something.
std::chrono::milliseconds SteadyClock::now() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

std::chrono::milliseconds CoarseClock::now() const { return os::coarse_time(); }

std::string time_text() {
  constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::tm time = os::local_time();
  // tm_mon runs from 0, so it indexes the names directly, and tm_year counts from 1900: 126 is
  // 2026.
  return fmt::format("{} {:2} {:02}:{:02}:{:02} {}", kMonths.at(time.tm_mon), time.tm_mday,
                     time.tm_hour, time.tm_min, time.tm_sec, 1900 + time.tm_year);
}

std::string numeric_time_text() {
  const std::tm time = os::local_time();
  return fmt::format("{:04}-{:02}-{:02}-{:02}:{:02}:{:02}", 1900 + time.tm_year, time.tm_mon + 1,
                     time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
}

}  // namespace radida::platform
