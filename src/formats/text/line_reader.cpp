// The lines of a spectrum file.
#include "formats/text/line_reader.h"

#include <algorithm>

#include "base/text.h"
#include "storage/spectrum/names/greek.h"
#include "storage/spectrum/names/transliteration.h"

namespace radida::formats {
namespace {

// Turns the bytes of the file into lines in two ways: a short cut that works on the file's buffer,
// and a decoder that goes character by character and understands UTF-16. read_text_line() tries
// the short cut and falls back to the decoder, while read_line_or_gap() always decodes, since it
// has to count line ends. The position of the file is what links one read to the next, so where
// each path leaves it matters.
constexpr bool is_line_end(char c) { return c == '\n' || c == '\r'; }
constexpr bool is_printable(char c) { return byte_value(c) >= ' ' && byte_value(c) <= 0x7F; }
bool is_kept(char c) { return is_printable(c) || is_greek_code(c); }

/// The characters of one line, with UTF-16 units replaced by their spelling.
class Characters {
 public:
  explicit Characters(platform::FileReader& file) : file_(file) {}

  std::optional<char> next() {
    // One unit can be spelled with several characters, which are handed out one by one before the
    // file is read again.
    if (spelling_.empty() && !read_unit()) return std::nullopt;
    const char c = spelling_.front();
    spelling_.remove_prefix(1);
    return c;
  }

  /// Leaves the file before the last character.
  void push_back() { file_.seek(unit_start_); }
  bool saw_utf16() const { return saw_utf16_; }

 private:
  bool read_unit() {
    if (file_.at_end()) return false;
    unit_start_ = file_.tell();
    // Kept in the object because spelling_ may go on viewing it after this function returns.
    byte_ = file_.peek().front();
    file_.advance(1);
    const auto following = file_.at_end() ? std::nullopt : std::optional(file_.peek().front());
    const auto wide = decoder_.utf16_char_to_name_bytes(byte_, following);
    if (wide) file_.advance(1);
    saw_utf16_ = saw_utf16_ || wide;
    spelling_ = wide.value_or(std::string_view(&byte_, 1));
    return true;
  }

  platform::FileReader& file_;
  Utf16Decoder decoder_;
  std::string_view spelling_;
  std::uint64_t unit_start_ = 0;
  char byte_ = 0;
  bool saw_utf16_ = false;
};

struct LineStart {
  std::optional<char> first;
  bool after_gap = false;
};

LineStart skip_to_text(Characters& characters) {
  int line_feeds = 0;
  int returns = 0;
  bool after_gap = false;
  std::optional<char> c;
  while ((c = characters.next()) && !is_kept(*c)) {
    // A gap takes two line ends of the same sort: "\r\n" has one of each and is none, "\n\n" and
    // "\r\n\r\n" are. A blank is text, so a line of blanks does not count as empty.
    if (after_gap || characters.saw_utf16()) continue;
    after_gap = (*c == '\n' && ++line_feeds > 1) || (*c == '\r' && ++returns > 1);
  }
  return {c, after_gap};
}

/// A line of exactly the limit's length is still a complete one.
LineKind kind_at_limit(platform::FileReader& file) {
  if (!is_line_end(char_at(file.peek(), 0))) return LineKind::Cut;
  file.advance(1);
  return LineKind::Complete;
}

}  // namespace

Line LineReader::read_text_line(std::size_t limit) {
  const std::uint64_t start = tell();
  // When it finds nothing, the short cut has not moved the file, so the decoder starts at the same
  // place.
  if (const auto text = take_plain_line(limit)) return {LineKind::Complete, *text, start};
  const LineKind kind = decode_line(limit, Gaps::Skip);
  return {kind, text_, start};
}

Line LineReader::read_line_or_gap() {
  const std::uint64_t start = tell();
  const LineKind kind = decode_line(kLineLimit, Gaps::Report);
  return {kind, text_, start};
}

void LineReader::skip_rest_of(const Line& line) {
  if (line.kind != LineKind::Cut) return;
  Characters characters(file_);
  std::optional<char> c = characters.next();
  while (c && !is_line_end(*c)) c = characters.next();
}

/// The short cut for nearly all lines: ASCII and tabs, whole within the file's buffer.
std::optional<std::string_view> LineReader::take_plain_line(std::size_t limit) {
  constexpr unsigned kLastUtf16HighByte = 3;
  const std::string_view buffered = file_.peek();
  std::string_view rest = buffered;
  take_while(rest, is_line_end);
  const char* start = rest.data();
  // A line that begins with a tab ends up here too, as the decoder is what drops leading tabs.
  if (take_while(rest, is_printable).empty()) return std::nullopt;
  const bool has_tabs =
      !take_while(rest, [](char c) { return c == '\t' || is_printable(c); }).empty();
  const std::string_view text(start, rest.data());
  // A line end followed by a byte of 0 to 3 may be the low half of a UTF-16 unit, so the decoder
  // has to judge it. That needs one byte beyond the line end. A text of exactly the limit's length
  // is left to the decoder as well, which tells Complete from Cut.
  if (rest.size() < 2 || !is_line_end(rest[0]) || byte_value(rest[1]) <= kLastUtf16HighByte ||
      text.size() >= limit) {
    return std::nullopt;
  }
  // Takes just one character of the line end; the "\n" of a "\r\n" is skipped by the next read.
  file_.advance(buffered.size() - rest.size() + 1);
  if (!has_tabs) return text;
  text_ = text;
  std::ranges::replace(text_, '\t', ' ');
  return text_;
}

LineKind LineReader::decode_line(std::size_t limit, Gaps gaps) {
  text_.clear();
  Characters characters(file_);
  const LineStart start = skip_to_text(characters);
  if (!start.first) return LineKind::EndOfFile;
  if (gaps == Gaps::Report && start.after_gap) {
    // The next read then begins at the text, meets no line ends before it and returns the line
    // instead of another Gap.
    characters.push_back();
    return LineKind::Gap;
  }
  text_ = *start.first;
  while (text_.size() < limit) {
    const std::optional<char> c = characters.next();
    if (!c) return LineKind::Unterminated;
    if (is_line_end(*c)) {
      // The line end is put back to be counted next time: "a\n\nb" gives "a", a Gap and "b".
      if (gaps == Gaps::Report && !characters.saw_utf16()) characters.push_back();
      return LineKind::Complete;
    }
    if (is_kept(*c) || is_space(*c)) text_ += is_space(*c) ? ' ' : *c;
  }
  return gaps == Gaps::Report || characters.saw_utf16() ? LineKind::Cut : kind_at_limit(file_);
}

}  // namespace radida::formats
