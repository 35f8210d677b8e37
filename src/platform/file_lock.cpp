// Keeping other processes' writers away from a file while it is changed.
#include "platform/file_lock.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/os.h"

namespace radida::platform {
namespace {

/// Short, so that a writer that waits gets its turn in the gap between another's edits.
constexpr std::chrono::milliseconds kLongestPause{4};

}  // namespace

std::optional<FileLock> FileLock::take(std::string_view path, std::chrono::milliseconds patience) {
  const std::string native = os::native_path(path);
  std::optional<File> file = File::open(path, OpenMode::Read);
  if (!file) return FileLock(std::nullopt);

  const SteadyClock clock;
  const std::chrono::milliseconds deadline = clock.now() + patience;
  std::chrono::milliseconds pause{1};
  while (true) {
    switch (os::try_lock(file->handle_)) {
      case os::LockAttempt::Taken:
        if (os::is_file_at(file->handle_, native)) return FileLock(std::move(file));
        // The holder put a new file in this one's place, or removed it, while this one waited:
        // others now lock the file that the path leads to.
        os::unlock(file->handle_);
        file = File::open(path, OpenMode::Read);
        if (!file) return FileLock(std::nullopt);
        continue;
      case os::LockAttempt::Unsupported:
        return FileLock(std::nullopt);
      case os::LockAttempt::Held:
        break;
    }
    if (clock.now() >= deadline) return std::nullopt;
    os::pause(pause);
    pause = std::min(2 * pause, kLongestPause);
  }
}

FileLock::~FileLock() {
  // Closing the file would end the lock too, but on Windows only some time later.
  if (file_) os::unlock(file_->handle_);
}

}  // namespace radida::platform
