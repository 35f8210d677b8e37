// The clocks that time waits and throttle reports.
#include "platform/clock.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace radida::platform {
namespace {

using std::chrono::milliseconds;

TEST(CoarseClock, KeepsTheSteadyClocksPaceToATick) {
  // A timer tick is at most some 16 ms on the systems served.
  constexpr milliseconds kTick(20);
  const SteadyClock steady;
  const CoarseClock coarse;
  const milliseconds steady_start = steady.now();
  const milliseconds coarse_start = coarse.now();
  std::this_thread::sleep_for(milliseconds(200));
  const milliseconds coarse_end = coarse.now();
  const milliseconds steady_end = steady.now();

  EXPECT_LE(coarse_start, coarse_end);
  EXPECT_LE(coarse_end - coarse_start, steady_end - steady_start + kTick);
  EXPECT_GE(coarse_end - coarse_start, milliseconds(200) - kTick);
}

}  // namespace
}  // namespace radida::platform
