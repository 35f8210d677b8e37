// A temporary text that is on disk and in memory at once.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/file.h"

namespace radida::platform {

/// A file of 64 KB with a mapped view of it. The file stays on disk.
class ScratchFile {
 public:
  static constexpr std::size_t kSize = 65536;

  /// Replaces any file of that name.
  static std::optional<ScratchFile> create(std::string_view path);

  /// Replaces the text. Fails, and leaves no text, when it does not fit with a closing NUL.
  [[nodiscard]] bool assign(std::string_view text);

  /// Valid until the next assign().
  std::string_view text() const { return {view_.get(), length_}; }

 private:
  struct Unmap {
    void operator()(const char* view) const;
  };

  ScratchFile(File file, const char* view);

  File file_;
  std::unique_ptr<const char, Unmap> view_;
  std::size_t length_ = 0;
};

}  // namespace radida::platform
