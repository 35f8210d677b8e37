// The lines of a spectrum file: 8-bit or UTF-16LE text, with any line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_reader.h"

namespace radida::formats {

/// Formats give a longer line a meaning of its own, mostly "not this format".
inline constexpr std::size_t kLineLimit = 2067;
/// For lines of peaks, which must not be cut inside a number.
inline constexpr std::size_t kPeakLineLimit = std::size_t{1} << 24;

enum class LineKind : std::uint8_t {
  EndOfFile,
  Complete,
  Unterminated,  ///< the file ended in it
  Cut,           ///< the limit was reached; the next read goes on inside the line
  Gap,           ///< one or more empty lines, for those who ask; the text is empty
};

struct Line {
  LineKind kind = LineKind::EndOfFile;
  /// Printable ASCII and the codes of Greek letters; other white space has become blanks.
  /// Valid until the reader is used again.
  std::string_view text;
  /// Where the read began, and so where to seek in order to get this line again.
  std::uint64_t start = 0;

  explicit operator bool() const { return kind != LineKind::EndOfFile; }
};

/// Owns its file, and holds no state but the file's position.
class LineReader {
 public:
  explicit LineReader(platform::FileReader file) : file_(std::move(file)) {}

  /// The next line that is not empty, without the tabs and control characters it begins with.
  Line read_text_line(std::size_t limit = kLineLimit);

  /// The same, but empty lines are reported as a Gap, except in UTF-16. So that they can be
  /// counted, the position stays before the line end.
  Line read_line_or_gap();

  /// Passes over what is left of a line that was Cut.
  void skip_rest_of(const Line& line);

  std::uint64_t tell() const { return file_.tell(); }
  void seek(std::uint64_t position) { file_.seek(position); }
  platform::FileReader& file() { return file_; }

 private:
  enum class Gaps : std::uint8_t { Skip, Report };

  std::optional<std::string_view> take_plain_line(std::size_t limit);
  LineKind decode_line(std::size_t limit, Gaps gaps);

  platform::FileReader file_;
  std::string text_;
};

}  // namespace radida::formats
