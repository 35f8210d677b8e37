// The log that a build leaves beside its index.
#include "maintenance/builds/build_log.h"

#include <tuple>

namespace radida::maintenance {

// Writes log text with a carriage return put before each newline, so callers must pass bare
// newlines. If the file could not be created, writes do nothing, and a failed append is ignored,
// so the build goes on without its log.
BuildLog::BuildLog(std::string_view path)
    : file_(platform::File::open(path, platform::OpenMode::Create)) {}

void BuildLog::write(std::string_view text) {
  if (!file_ || text.empty()) return;
  std::string lines;
  for (const char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  std::ignore = file_->append(bytes_of(lines));
}

std::string spectra_text(std::uint32_t count) {
  return fmt::format("{} {}", count, count == 1 ? "spectrum" : "spectra");
}

}  // namespace radida::maintenance
