// Keeping the host in touch during a name search.
#include "lookup/names/notice.h"

namespace radida::lookup {

// Sends the host a cancel query at each step and a single notice once the steps have lasted 500
// ms. One message object serves all the calls, so the answer that a callback leaves in it is what
// step() reads.
SearchNotice::SearchNotice(const ProgressChannel& channel, const radida_name_notice& subject)
    : channel_(channel) {
  message_.body.notice = subject;
  message_.tag = channel.tag;
}

SearchNotice::~SearchNotice() {
  if (announced_) send(RADIDA_PROGRESS_NOTICE_END);
  send(RADIDA_PROGRESS_CANCEL_QUERY);
}

bool SearchNotice::step() {
  constexpr std::chrono::milliseconds kPatience{500};
  if (channel_.callback != nullptr && !announced_) {
    const std::chrono::milliseconds now = channel_.clock->now();
    if (!first_step_) first_step_ = now;
    // The first step only starts the clock: a step 499 ms later stays quiet, one at 500 announces.
    announced_ = now - *first_step_ >= kPatience;
    if (announced_) send(RADIDA_PROGRESS_NOTICE);
  }
  send(RADIDA_PROGRESS_CANCEL_QUERY);
  return message_.answer > 0;
}

void SearchNotice::send(radida_progress_type type) {
  message_.type = type;
  if (channel_.callback != nullptr) channel_.callback(&message_);
}

}  // namespace radida::lookup
