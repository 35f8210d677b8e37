// Telling the host how far a long operation has come, and asking whether to stop.
#pragma once

#include <radida/progress.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/flags.h"

namespace radida {

enum class Report : std::uint8_t {
  Now = 1,          ///< whatever the time and the percent
  AskCancel = 2,    ///< put a cancel query to the host
  OnRise = 4,       ///< when the percent has risen since the last report
  PercentOnly = 8,  ///< leave the text out
};

/// For each item of a loop.
inline constexpr Flags<Report> kEachItem = {Report::OnRise, Report::AskCancel};

/// Where the messages of one call go. The default one goes nowhere.
/// The clock must be set when the callback is, and must outlive the channel.
struct ProgressChannel {
  radida_progress_callback callback = nullptr;
  std::uint32_t tag = 0;
  /// The call's share of the host's progress bar. Both 0: all of it. A negative start: none.
  std::int8_t start = 0;
  std::int8_t end = 0;
  const Clock* clock = nullptr;
};

/// Sends one unthrottled report. True when a cancel query was answered.
bool send_progress(const ProgressChannel& channel, std::uint8_t percent,
                   std::optional<std::string_view> text, Flags<Report> flags);

/// Turns the steps of one operation into a few messages a second.
class ProgressTracker {
 public:
  /// `total` steps make the channel's span. In `format`, "%d" stands for the percent and "%%" for a
  /// percent sign; without a "%d" the reports are the bare percent.
  ProgressTracker(const ProgressChannel& channel, std::string_view format, double total);

  /// Counts one step. True when the host asked to stop in this call.
  bool step(Flags<Report> flags = kEachItem);

  /// Reports the end of the span, however many steps were counted.
  void finish();

  /// Reports a text at the current percent, without counting.
  bool say(std::string_view text, Flags<Report> flags = Report::Now);

  /// Whether the host has ever asked to stop.
  bool cancelled() const { return cancelled_; }

  void set_format(std::string_view format);

  double total() const { return total_; }
  double done() const { return done_; }
  void set_done(double done) { done_ = done; }
  double step_size() const { return step_size_; }
  void set_step_size(double size) { step_size_ = size; }

 private:
  bool active() const { return channel_.callback != nullptr && channel_.start >= 0; }
  bool report(const std::optional<std::string_view>& text, Flags<Report> flags);
  bool send(std::optional<std::string_view> text, Flags<Report> flags);
  /// As send() without a text, with Report::AskCancel alone.
  bool ask_cancel();
  std::string percent_text() const;

  ProgressChannel channel_;
  double span_;  ///< the channel's, in percent
  std::string format_;
  double total_;
  double done_ = 0.0;
  double step_size_ = 1.0;
  /// The share of the span that the percent was last worked out from; none at first.
  double share_ = std::numeric_limits<double>::quiet_NaN();
  int percent_ = 0;
  int reported_percent_ = -1;
  std::chrono::milliseconds last_report_{};
  std::chrono::milliseconds last_query_{};
  bool cancelled_ = false;
};

}  // namespace radida
