// Buffered reading of bytes and lines, with exact file positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file.h"

namespace radida::platform {

/// Reads bytes as they are stored: nothing is translated. Owns its file.
class FileReader {
 public:
  static std::optional<FileReader> open(std::string_view path);
  explicit FileReader(File file) : file_(std::move(file)) {}

  std::uint64_t tell() const { return buffer_start_ + cursor_; }
  /// Costs nothing within the buffer. A position beyond the end reads as the end.
  void seek(std::uint64_t position);

  /// The buffered bytes at the position; empty only at the end. Valid until the next read or seek.
  std::string_view peek();
  /// Consumes bytes that peek() returned.
  void advance(std::size_t count) { cursor_ += count; }

  bool at_end() { return peek().empty(); }
  /// Whether a read failed, which otherwise looks like the end of the file.
  bool failed() const { return failed_; }

  /// The number of bytes read.
  std::size_t read(std::span<std::byte> out);

  /// Reads through the next LF, but at most `max_length` bytes; the rest of a longer line comes
  /// with the next call. False at the end of the file.
  bool read_raw_line(std::string& line, std::size_t max_length);

  /// Reads one whole line and keeps its first `max_length` bytes. A CR ends the text as an LF.
  bool read_line_truncated(std::string& line, std::size_t max_length);

  const File& file() const { return file_; }

 private:
  File file_;
  std::string buffer_;
  std::uint64_t buffer_start_ = 0;
  std::size_t cursor_ = 0;
  bool failed_ = false;
};

}  // namespace radida::platform
