// The lines of SD text, from a file or from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_reader.h"

namespace radida::chem {

class LineSource {
 public:
  virtual ~LineSource() = default;

  /// The next line without its end, cut to `max_length`; nothing at the end of the text.
  /// Valid until the next call.
  virtual std::optional<std::string_view> next(std::size_t max_length) = 0;
  virtual std::uint64_t tell() const = 0;
  virtual void seek(std::uint64_t offset) = 0;
};

class FileLines final : public LineSource {
 public:
  explicit FileLines(platform::FileReader reader) : reader_(std::move(reader)) {}

  std::optional<std::string_view> next(std::size_t max_length) override;
  std::uint64_t tell() const override { return reader_.tell(); }
  void seek(std::uint64_t offset) override { reader_.seek(offset); }

  const platform::FileReader& reader() const { return reader_; }

 private:
  platform::FileReader reader_;
  std::string line_;
};

/// The text must outlive it.
class TextLines final : public LineSource {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}

  std::optional<std::string_view> next(std::size_t max_length) override;
  std::uint64_t tell() const override { return offset_; }
  void seek(std::uint64_t offset) override { offset_ = offset; }

 private:
  std::string_view text_;
  std::size_t offset_ = 0;
};

}  // namespace radida::chem
