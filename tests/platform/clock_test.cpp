// The clocks that time waits and throttle reports, and the time that the logs write.
#include "platform/clock.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace radida::platform {
namespace {

using std::chrono::milliseconds;

/// A timer tick is at most some 16 ms on the systems served.
constexpr milliseconds kTick(20);

TEST(CoarseClock, KeepsTheSteadyClocksPaceToATick) {
  // Each span is measured by the steady clock from outside and from inside the coarse readings,
  // so that neither bound rests on how long the pause took.
  const SteadyClock steady;
  const CoarseClock coarse;
  const milliseconds outer_start = steady.now();
  const milliseconds coarse_start = coarse.now();
  const milliseconds inner_start = steady.now();
  std::this_thread::sleep_for(milliseconds(200));
  const milliseconds inner_end = steady.now();
  const milliseconds coarse_end = coarse.now();
  const milliseconds outer_end = steady.now();

  EXPECT_LE(coarse_end - coarse_start, outer_end - outer_start + kTick);
  EXPECT_GE(coarse_end - coarse_start, inner_end - inner_start - kTick);
}

TEST(Clock, WritesTheTimeWithoutTheWeekday) {
  EXPECT_THAT(time_text(), testing::MatchesRegex("... .. ..:..:.. 2..."));
}

}  // namespace
}  // namespace radida::platform
