// Keeping other processes' writers away from a file while it is changed.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/file.h"

namespace radida::platform {

/// An exclusive hold on a file among processes, and among the locks of one process. It ends with
/// the object, or with the process, so that a host that is killed leaves nothing that bars the
/// file. Nobody is kept from reading or writing the file: only those who ask for the lock wait.
class FileLock {
 public:
  /// Waits up to `patience` while someone else holds the lock. Nothing when they still do then.
  /// A file that cannot be opened, or a system that cannot lock it, gives a lock that holds none.
  static std::optional<FileLock> take(std::string_view path, std::chrono::milliseconds patience);

  FileLock(FileLock&& other) noexcept : file_(std::exchange(other.file_, std::nullopt)) {}
  FileLock& operator=(FileLock&& other) noexcept {
    std::swap(file_, other.file_);
    return *this;
  }
  ~FileLock();

  bool holds() const { return file_.has_value(); }

 private:
  explicit FileLock(std::optional<File> file) : file_(std::move(file)) {}

  std::optional<File> file_;
};

}  // namespace radida::platform
