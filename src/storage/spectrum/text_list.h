// Text lists: the runs of NUL-terminated strings in the buffers of a spectrum record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "storage/spectrum/record.h"

namespace radida {

/// A view of the first `count` strings of a buffer, for range-based for. Buffer and count are the
/// host's, so it never reads beyond the buffer, and it passes over strings that are empty.
/// The strings are views into the buffer.
class TextList {
 public:
  class Iterator {
   public:
    using iterator_concept = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(std::string_view buffer, std::int32_t count) : rest_(buffer), unread_(count) {
      ++*this;
    }

    std::string_view operator*() const { return text_; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return text_.data() == other.text_.data(); }

   private:
    std::string_view text_;
    std::string_view rest_;
    std::int32_t unread_ = 0;
  };

  TextList() = default;
  TextList(std::span<const char> buffer, std::int32_t count)
      : buffer_(buffer.data(), buffer.size()), count_(count) {}

  /// For a list that comes without a count: the strings before the first empty one.
  static TextList up_to_empty_string(std::span<const char> buffer);

  Iterator begin() const { return {buffer_, count_}; }
  static Iterator end() { return {}; }
  bool empty() const { return begin() == end(); }
  std::int32_t count() const;

  /// Through the NUL of the last string. The closing empty string is not counted.
  std::size_t bytes_used() const;

 private:
  std::string_view buffer_;
  std::int32_t count_ = 0;
};

/// All of the tag area; empty when the record has none.
std::span<char> tag_buffer(const SpectrumRecord& record);

/// Synonyms and tagged fields.
TextList tags_of(const SpectrumRecord& record);

// Of a list that did not fit its buffer, these give the strings that did.
TextList references_of(const SpectrumRecord& record);
TextList ridata_of(const SpectrumRecord& record);
TextList status_texts_of(const SpectrumRecord& record);

/// Makes the buffer an empty list, which is two NULs.
void clear_text_list(std::span<char> buffer);

/// Fills a buffer, which must outlive it, from its start. The list is closed at all times.
class TextListWriter {
 public:
  explicit TextListWriter(std::span<char> buffer);

  /// False, with nothing written, unless the text, its NUL and the closing NUL all fit.
  bool append(std::string_view text);

  std::int32_t count() const { return count_; }
  /// As TextList::bytes_used().
  std::size_t bytes_used() const { return used_; }

 private:
  std::span<char> buffer_;
  std::size_t used_ = 0;
  std::int32_t count_ = 0;
};

}  // namespace radida
