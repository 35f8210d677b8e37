// Text lists.
#include "storage/spectrum/text_list.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"

namespace radida {
namespace {

/// A list that ran out of room has its count complemented.
TextList possibly_cut_list(const char* data, std::int32_t size, std::int32_t count) {
  // The complement keeps zero distinct: -1 stands for a cut list with no string, -4 for one with
  // three.
  return {buffer_of(data, size), count < 0 ? ~count : count};
}

}  // namespace

TextList::Iterator& TextList::Iterator::operator++() {
  // When no string is left, the text stays a null view, and that is what makes the iterator equal
  // to end().
  text_ = {};
  while (text_.empty() && unread_ > 0 && !rest_.empty()) {
    const std::string_view text = rest_.substr(0, rest_.find('\0'));
    rest_ = drop(rest_, text.size() + 1);
    // Empty strings use up the count although they are not shown: a count of 3 over "a", "" and
    // "b" yields "a" and "b".
    --unread_;
    if (!text.empty()) text_ = text;
  }
  return *this;
}

TextList TextList::up_to_empty_string(std::span<const char> buffer) {
  std::int32_t count = 0;
  for (std::string_view rest(buffer.data(), buffer.size()); char_at(rest, 0) != '\0'; ++count) {
    rest = drop(rest, field_text(rest).size() + 1);
  }
  return {buffer, count};
}

std::int32_t TextList::count() const {
  return saturate<std::int32_t>(std::ranges::distance(*this));
}

std::size_t TextList::bytes_used() const {
  std::size_t used = 0;
  for (const std::string_view text : *this) {
    // Measured from the start of the buffer, so empty strings in between are included: "a", "" and
    // "b" use 5 bytes.
    used = static_cast<std::size_t>(text.data() - buffer_.data()) + text.size() + 1;
  }
  // A last string without a NUL would otherwise count one byte too many: "abc" filling 3 bytes
  // gives 4.
  return std::min(used, buffer_.size());
}

std::span<char> tag_buffer(const SpectrumRecord& record) {
  return buffer_of(record.tags, record.tags_capacity);
}

TextList tags_of(const SpectrumRecord& record) { return {tag_buffer(record), record.tags_count}; }

TextList references_of(const SpectrumRecord& record) {
  return possibly_cut_list(record.references, record.references_size, record.references_count);
}

TextList ridata_of(const SpectrumRecord& record) {
  return possibly_cut_list(record.ridata, record.ridata_size, record.ridata_count);
}

TextList status_texts_of(const SpectrumRecord& record) {
  return possibly_cut_list(record.status_texts, record.status_size, record.status_count);
}

void clear_text_list(std::span<char> buffer) {
  std::ranges::fill(buffer.first(std::min<std::size_t>(buffer.size(), 2)), '\0');
}

TextListWriter::TextListWriter(std::span<char> buffer) : buffer_(buffer) {
  clear_text_list(buffer_);
}

bool TextListWriter::append(std::string_view text) {
  const std::size_t needed = text.size() + 2;
  // The subtraction cannot wrap, because each append leaves at least the closing NUL beyond used_.
  if (needed > buffer_.size() - used_) return false;
  copy_bounded(buffer_.subspan(used_, needed), text);
  // The closing NUL is left out, so the next string overwrites it: 5 characters need 7 bytes but
  // advance by 6.
  used_ += text.size() + 1;
  ++count_;
  return true;
}

}  // namespace radida
