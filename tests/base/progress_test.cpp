// Which messages reach the host, and when.
#include "base/progress.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "support/manual_clock.h"

namespace radida {
namespace {

// Drives a ProgressTracker with a clock set by hand and compares what its listener hears. The
// listener writes each message into a log as a short token, and heard() returns and empties that
// log, so each expectation covers just the messages since the previous one. Log and answer are
// static because the listener is a plain function without access to the fixture, and so they
// outlive a test.
class Progress : public testing::Test {
 protected:
  Progress() {
    log.clear();
    answer = 0;
  }

  ProgressChannel channel(std::int8_t start, std::int8_t end) const {
    return {listen, 7, start, end, &clock};
  }

  /// The messages since the last call: "?" for a cancel query, a text in quotes, or a percent.
  static std::string heard() { return std::exchange(log, ""); }

  test::ManualClock clock;
  static inline std::int32_t answer = 0;

 private:
  static void listen(radida_progress* message) {
    EXPECT_EQ(std::uint32_t{message->tag}, 7U);
    // Nothing but zeros after the text, if there is one.
    const std::string_view body(message->body.text, sizeof message->body.text);
    // The search starts at the first NUL, so bytes left over from a longer, earlier text would
    // show up.
    EXPECT_EQ(body.find_first_not_of('\0', body.find('\0')), std::string_view::npos);
    if (message->type == RADIDA_PROGRESS_CANCEL_QUERY) {
      log += "? ";
      message->answer = answer;
    } else if (message->type == RADIDA_PROGRESS_TEXT) {
      log += "'" + std::string(message->body.text) + "' ";
    } else {
      log += std::to_string(message->percent) + " ";
    }
  }

  static inline std::string log;
};

// Of 8 steps each is 12.5 percent, and halves round up: three make 37.5, shown as 38. At 332 the
// percent comes without its text, at 333 with it.
TEST_F(Progress, TextsAreThrottledButTheHundredIsNot) {
  ProgressTracker tracker(channel(0, 0), "%d%% done", 8);
  tracker.step(Report::OnRise);
  EXPECT_EQ(heard(), "");
  clock.advance(332);
  tracker.step();
  EXPECT_EQ(heard(), "? 25 ");
  clock.advance(1);
  tracker.step();
  EXPECT_EQ(heard(), "? '38% done' 38 ");
  // More than the total of 8 counts as 100, and its text comes although the clock has not moved.
  tracker.set_done(20);
  tracker.step();
  EXPECT_EQ(heard(), "? '100% done' 100 ");
  tracker.step();
  EXPECT_EQ(heard(), "");
  tracker.say(std::string(200, 'x'));
  EXPECT_EQ(heard(), "'" + std::string(122, 'x') + "' 100 ");
}

TEST_F(Progress, PercentsFollowTheStepsBackAndForth) {
  ProgressTracker tracker(channel(0, 0), "%d", 8);
  for (int i = 0; i < 3; ++i) tracker.step(Report::Now);
  EXPECT_EQ(heard(), "'13' 13 '25' 25 '38' 38 ");
  // Going back is allowed: 0.5 and a step of 1 make 1.5 of 8, or 18.75 percent. The smaller steps
  // then give 19.375 and 20.
  tracker.set_done(0.5);
  tracker.step(Report::Now);
  tracker.set_step_size(0.05);
  tracker.step(Report::Now);
  tracker.step(Report::Now);
  EXPECT_EQ(heard(), "'19' 19 '19' 19 '20' 20 ");
}

TEST_F(Progress, QueriesWithoutARiseWaitTheirTurnAndTheAnswerSticks) {
  // The end lies below the start, so the percent stays at 60. A format without a percent is
  // replaced by "60%".
  ProgressTracker tracker(channel(60, 40), "no percent here", 10);
  tracker.step(Report::Now);
  EXPECT_EQ(heard(), "'60%' 60 ");
  answer = -1;
  clock.advance(333);
  // With the answer at -1 a query would cancel, so false means that none was sent at 333.
  EXPECT_FALSE(tracker.step());
  clock.advance(1);
  EXPECT_TRUE(tracker.step());
  EXPECT_EQ(heard(), "? 60 ");
  EXPECT_FALSE(tracker.step());
  EXPECT_TRUE(tracker.cancelled());
}

TEST_F(Progress, CoversItsShareOfTheBar) {
  // A quarter of the way from 50 to 100 is 62.5, shown as 63. Only "%d" is filled in; the other
  // specifiers arrive as plain text.
  ProgressTracker(channel(50, 100), "%d %s%n", 4).step(Report::Now);
  EXPECT_EQ(heard(), "'63 %s%n' 63 ");
  ProgressTracker(channel(50, 100), "%d", 0).step(Report::Now);
  EXPECT_EQ(heard(), "'0' 0 ");
  ProgressTracker(channel(-1, -1), "%d", 1).step(Report::Now);
  ProgressTracker({}, "%d", 1).say("unheard");
  EXPECT_EQ(heard(), "");
}

}  // namespace
}  // namespace radida
