// The lines of a molfile's blocks, and their fields of fixed width.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "chem/molfile/line_source.h"
#include "chem/molfile/read_error.h"

namespace radida::chem {

/// Of a longer line this much is kept: enough to see that it is too long.
inline constexpr std::size_t kKeptLineLength = 83;

/// Columns matter in the blocks, so there a line is never cut.
ReadResult<std::string_view> read_block_line(LineSource& lines, ReadError if_missing,
                                             ReadError if_too_long);

/// Reads a line from left to right. A number that is blank or beyond the line's end is 0. Read all
/// fields, then ask ok() once.
class FixedFields {
 public:
  explicit FixedFields(std::string_view line) : rest_(line) {}

  /// False when a field was no number, or one beyond the range of its type.
  bool ok() const { return ok_; }

  /// Trimmed.
  std::string_view text(std::size_t width);
  void skip(std::size_t width) { text(width); }

  template <std::signed_integral Range>
  int integer(std::size_t width) {
    const std::int32_t value = any_integer(width);
    ok_ = ok_ && std::in_range<Range>(value);
    return value;
  }

  float real(std::size_t width);

 private:
  std::int32_t any_integer(std::size_t width);

  std::string_view rest_;
  bool ok_ = true;
};

}  // namespace radida::chem
