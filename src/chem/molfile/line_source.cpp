// The lines of SD text, from a file or from memory.
#include "chem/molfile/line_source.h"

#include <algorithm>

#include "base/text.h"

namespace radida::chem {
namespace {

std::string_view without_line_end(std::string_view line) {
  // A NUL ends the text too, so that no name or label ever holds one.
  return line.substr(0, line.find_first_of(std::string_view("\r\n\0", 3)));
}

}  // namespace

std::optional<std::string_view> FileLines::next(std::size_t max_length) {
  if (!reader_.read_line_truncated(line_, max_length)) return std::nullopt;
  return without_line_end(line_);
}

std::optional<std::string_view> TextLines::next(std::size_t max_length) {
  const std::string_view rest = drop(text_, offset_);
  if (rest.empty()) return std::nullopt;
  const std::size_t length = std::min(rest.find('\n'), rest.size() - 1) + 1;
  offset_ += length;
  return without_line_end(rest.substr(0, std::min(length, max_length)));
}

}  // namespace radida::chem
