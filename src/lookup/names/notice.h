// Keeping the host in touch during a name search, which has no percent to report.
#pragma once

#include <radida/progress.h>

#include <chrono>
#include <optional>

#include "base/progress.h"

namespace radida::lookup {

/// Asks the host at every step whether to stop, and tells it once when the search takes long.
/// Its destructor ends the notice.
class SearchNotice {
 public:
  SearchNotice(const ProgressChannel& channel, const radida_name_notice& subject);
  SearchNotice(const SearchNotice&) = delete;
  SearchNotice& operator=(const SearchNotice&) = delete;
  ~SearchNotice();

  /// True when the host asks to stop.
  [[nodiscard]] bool step();

 private:
  void send(radida_progress_type type);

  ProgressChannel channel_;
  radida_progress message_{};
  std::optional<std::chrono::milliseconds> first_step_;
  bool announced_ = false;
};

}  // namespace radida::lookup
