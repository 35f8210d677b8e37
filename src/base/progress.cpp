// Telling the host how far a long operation has come, and asking whether to stop.
#include "base/progress.h"

#include <algorithm>
#include <cstring>

#include "base/numbers.h"
#include "base/text.h"

namespace radida {
namespace {

constexpr std::chrono::milliseconds kInterval{333};

int span_of(const ProgressChannel& channel) {
  if (channel.start == 0 && channel.end == 0) return 100;
  return std::max(0, channel.end - channel.start);
}

/// A message with every byte 0. It is copied from a blank one with memcpy rather than zeroed where
/// it lies: GCC zeroes a message of this size with a string instruction, and so it compiles a plain
/// copy of a blank one, and the read of the host's answer that follows waits for those stores,
/// which cost a cancel query more than the call itself.
radida_progress blank_message() {
  static constexpr radida_progress kBlank{};
  radida_progress message;
  std::memcpy(&message, &kBlank, sizeof message);
  return message;
}

/// What send_progress() sends for a cancel query without a text: the query and then the bare
/// percent, in the same message, so that the second holds whatever the host wrote into the first.
bool ask_then_show_percent(const ProgressChannel& channel, std::uint8_t percent) {
  radida_progress message = blank_message();
  message.percent = percent;
  message.tag = channel.tag;
  message.type = RADIDA_PROGRESS_CANCEL_QUERY;
  channel.callback(&message);
  const bool stop = message.answer != 0;
  message.type = RADIDA_PROGRESS_PERCENT;
  channel.callback(&message);
  return stop;
}

}  // namespace

bool send_progress(const ProgressChannel& channel, std::uint8_t percent,
                   std::optional<std::string_view> text, Flags<Report> flags) {
  if (channel.callback == nullptr) return false;
  // Blank whole, so a text needs only its own bytes copied; a message without one leaves the
  // field as it is.
  radida_progress message = blank_message();
  if (text && !text->empty()) {
    const std::size_t length = std::min(text->size(), sizeof message.body.text - 1);
    std::memcpy(message.body.text, text->data(), length);
  }
  message.percent = percent;
  message.tag = channel.tag;
  const auto deliver = [&](radida_progress_type type) {
    message.type = type;
    channel.callback(&message);
  };

  bool stop = false;
  if (flags.has(Report::AskCancel)) {
    deliver(RADIDA_PROGRESS_CANCEL_QUERY);
    stop = message.answer != 0;
  }
  if (flags.has(Report::PercentOnly) || !text) {
    deliver(RADIDA_PROGRESS_PERCENT);
  } else if (flags.has_any({Report::Now, Report::OnRise})) {
    deliver(RADIDA_PROGRESS_TEXT);
  }
  return stop;
}

ProgressTracker::ProgressTracker(const ProgressChannel& channel, std::string_view format,
                                 double total)
    : channel_(channel), span_(span_of(channel)), total_(total) {
  if (!active()) return;
  set_format(format);
  last_report_ = last_query_ = channel_.clock->now();
}

void ProgressTracker::set_format(std::string_view format) {
  format_ = contains(format, "%d") ? format : "%d%%";
}

bool ProgressTracker::step(Flags<Report> flags) {
  if (!active()) return false;
  done_ += step_size_;
  // The share is rounded half up; while it stays the one rounded last, so does the percent.
  const double unrounded = span_ * done_ / total_ + 0.5;
  if (!(unrounded >= share_ && unrounded < share_ + 1.0)) {
    share_ = std::floor(unrounded);
    percent_ = total_ == 0.0 ? 0 : std::clamp(saturate<int>(channel_.start + share_), 0, 100);
  }
  return report(std::nullopt, flags);
}

void ProgressTracker::finish() {
  done_ = total_ - step_size_;
  step(Report::Now);
}

bool ProgressTracker::say(std::string_view text, Flags<Report> flags) {
  return active() && report(text, flags);
}

bool ProgressTracker::report(const std::optional<std::string_view>& text, Flags<Report> flags) {
  const std::chrono::milliseconds now = channel_.clock->now();
  const bool forced = flags.has(Report::Now);
  const bool risen = flags.has(Report::OnRise) && percent_ > reported_percent_;
  const bool asks = flags.has(Report::AskCancel);
  if (!forced && !risen && !(asks && now - last_query_ > kInterval)) return false;
  if (asks) last_query_ = now;

  const bool text_due = forced || (risen && (now - last_report_ >= kInterval || percent_ == 100));
  if (!text_due) return asks && ask_cancel();

  const bool stop = text ? send(text, flags) : send(percent_text(), flags);
  send(std::nullopt, Report::PercentOnly);
  last_report_ = now;
  reported_percent_ = percent_;
  return stop;
}

bool ProgressTracker::send(std::optional<std::string_view> text, Flags<Report> flags) {
  const bool stop = send_progress(channel_, static_cast<std::uint8_t>(percent_), text, flags);
  cancelled_ = cancelled_ || stop;
  return stop;
}

bool ProgressTracker::ask_cancel() {
  const bool stop = ask_then_show_percent(channel_, static_cast<std::uint8_t>(percent_));
  cancelled_ = cancelled_ || stop;
  return stop;
}

std::string ProgressTracker::percent_text() const {
  std::string text;
  for (std::string_view rest = format_; !rest.empty();) {
    if (consume(rest, "%d")) {
      text += std::to_string(percent_);
    } else {
      text += rest.front();
      rest.remove_prefix(rest.starts_with("%%") ? 2 : 1);
    }
  }
  return text;
}

}  // namespace radida
