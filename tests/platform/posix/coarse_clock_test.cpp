// On POSIX the coarse clock counts from where the steady one does.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/clock.h"

namespace radida::platform {
namespace {

using std::chrono::milliseconds;

TEST(CoarseClock, StandsWithinATickOfTheSteadyClock) {
  // A wall clock or one that forgets whole seconds would stand far from it.
  constexpr milliseconds kTick(20);
  const SteadyClock steady;
  const CoarseClock coarse;
  for (int reading = 0; reading < 50; ++reading) {
    const milliseconds before = steady.now();
    const milliseconds now = coarse.now();
    const milliseconds after = steady.now();
    EXPECT_LE(now, after);
    EXPECT_GE(now, before - kTick);
  }
}

}  // namespace
}  // namespace radida::platform
