// Buffered reading of bytes and lines, with exact file positions.
#include "platform/file_reader.h"

#include <algorithm>

#include "base/text.h"

namespace radida::platform {
namespace {

// The buffer starts small and doubles, so that fetching one entry of a file reads little more.
constexpr std::size_t kFirstBufferSize = 4096;
// Each refill asks for twice the bytes now buffered, held between the two limits: 4096, 8192,
// 16384, 32768, then 65536 from there on.
constexpr std::size_t kMaxBufferSize = 65536;

}  // namespace

std::optional<FileReader> FileReader::open(std::string_view path) {
  std::optional<File> file = File::open(path);
  if (!file) return std::nullopt;
  return FileReader(std::move(*file));
}

void FileReader::seek(std::uint64_t position) {
  // The position just past the buffer counts as inside, so that a seek there keeps the size from
  // which the next refill doubles. Any other outside position empties the buffer, and growth
  // starts over.
  if (position < buffer_start_ || position > buffer_start_ + buffer_.size()) {
    buffer_.clear();
    buffer_start_ = position;
  }
  cursor_ = position - buffer_start_;
}

std::string_view FileReader::peek() {
  if (cursor_ == buffer_.size()) {
    // tell() adds the cursor to the old start, so it must run before the cursor is reset.
    buffer_start_ = tell();
    cursor_ = 0;
    buffer_.resize(std::clamp(2 * buffer_.size(), kFirstBufferSize, kMaxBufferSize));
    const auto count = file_.read_at(buffer_start_, std::as_writable_bytes(std::span(buffer_)));
    // Once set, this stays set. A failed read leaves an empty buffer, which stops the loops below
    // as the end would.
    failed_ = failed_ || !count;
    buffer_.resize(count.value_or(0));
  }
  return std::string_view(buffer_).substr(cursor_);
}

std::size_t FileReader::read(std::span<std::byte> out) {
  std::size_t done = 0;
  while (done < out.size() && !at_end()) {
    const ByteView piece = bytes_of(peek().substr(0, out.size() - done));
    std::ranges::copy(piece, out.subspan(done).begin());
    advance(piece.size());
    done += piece.size();
  }
  return done;
}

bool FileReader::read_raw_line(std::string& line, std::size_t max_length) {
  line.clear();
  while (line.size() < max_length && !line.ends_with('\n') && !at_end()) {
    std::string_view piece = peek().substr(0, max_length - line.size());
    if (const std::size_t end = piece.find('\n'); end != kNotFound) {
      piece = piece.substr(0, end + 1);
    }
    line += piece;
    advance(piece.size());
  }
  return !line.empty();
}

bool FileReader::read_line_truncated(std::string& line, std::size_t max_length) {
  if (!read_raw_line(line, max_length)) return false;
  // With a maximum of 4, "abcdef\nx" gives "abcd"; this loop then drops "ef\n", and the next read
  // starts at "x".
  for (bool complete = line.ends_with('\n'); !complete && !at_end();) {
    const std::size_t end = peek().find('\n');
    complete = end != kNotFound;
    advance(complete ? end + 1 : peek().size());
  }
  // Everything from the first CR on goes: "ab\rcd\n" becomes "ab\n".
  if (const std::size_t end = line.find('\r'); end != kNotFound) {
    line.resize(end);
    line += '\n';
  }
  return true;
}

}  // namespace radida::platform
