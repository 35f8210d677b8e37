// The log that a build leaves beside its index.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/status.h"
#include "platform/file.h"

namespace radida::maintenance {

/// Starts the file anew. A log that cannot be written is no reason to stop, so nothing here fails.
class BuildLog {
 public:
  explicit BuildLog(std::string_view path);

  /// Reaches the file at once, with CR LF for each LF.
  void write(std::string_view text);

  template <typename... Args>
  void print(fmt::format_string<Args...> format, Args&&... args) {
    write(fmt::format(format, std::forward<Args>(args)...));
  }

 private:
  std::optional<platform::File> file_;
};

/// "1 spectrum", "2 spectra".
std::string spectra_text(std::uint32_t count);

constexpr std::string_view outcome_text(Status status) {
  return status == Status::Ok ? "Completed" : "Terminated";
}

}  // namespace radida::maintenance
