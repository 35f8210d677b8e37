// Reading and writing stored bytes. Numbers are little-endian unless a name says "big".
#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace radida {

static_assert(std::endian::native == std::endian::little,
              "the blocks that hosts share with us are little-endian");

using Bytes = std::vector<std::byte>;
using ByteView = std::span<const std::byte>;

inline ByteView bytes_of(std::string_view text) { return std::as_bytes(std::span(text)); }

inline std::string_view text_of(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// The bytes of a block that has no padding, such as a structure record.
template <typename Block>
  requires std::has_unique_object_representations_v<Block>
ByteView bytes_of_block(const Block& block) {
  return std::as_bytes(std::span(&block, 1));
}

template <std::unsigned_integral T>
constexpr T reverse_bytes(T value) {
  T reversed = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    reversed = static_cast<T>(reversed << 8 | ((value >> (8 * i)) & 0xFFU));
  }
  return reversed;
}

/// Reads from bytes that are not trusted. A read beyond the end gives zero or an empty view, and so
/// does every read after it: decode a whole record, then ask ok() once.
/// The bytes must outlive the reader and the views that it returns.
class ByteReader {
 public:
  explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  bool at_end() const { return remaining() == 0; }
  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }
  /// What has not been read yet. Does not advance.
  ByteView rest() const { return bytes_.subspan(offset_); }

  ByteView take(std::size_t count) {
    if (count > remaining()) {
      fail();
      return {};
    }
    const ByteView taken = bytes_.subspan(offset_, count);
    offset_ += count;
    return taken;
  }
  void skip(std::size_t count) { take(count); }

  template <typename T>
    requires std::is_trivially_copyable_v<T>
  T read() {
    T value{};
    const ByteView bytes = take(sizeof(T));
    if (!bytes.empty()) std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
  }
  std::uint8_t u8() { return read<std::uint8_t>(); }
  std::int8_t i8() { return read<std::int8_t>(); }
  std::uint16_t u16() { return read<std::uint16_t>(); }
  std::int16_t i16() { return read<std::int16_t>(); }
  std::uint32_t u32() { return read<std::uint32_t>(); }
  std::int32_t i32() { return read<std::int32_t>(); }
  std::uint16_t big_u16() { return reverse_bytes(u16()); }
  std::uint32_t big_u32() { return reverse_bytes(u32()); }

  /// A text up to its NUL, which is consumed. A missing NUL is a failure.
  std::string_view c_string() {
    const std::string_view text = text_of(take(text_of(rest()).find('\0')));
    skip(1);
    return text;
  }

  /// For a decoder that finds the content inconsistent.
  void fail() {
    ok_ = false;
    offset_ = bytes_.size();
  }

 private:
  ByteView bytes_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

/// Builds a record or a key. Calls can be chained.
class ByteWriter {
 public:
  ByteWriter& append(ByteView bytes) {
    const std::size_t start = bytes_.size();
    bytes_.resize(start + bytes.size());
    std::ranges::copy(bytes, std::span(bytes_).subspan(start).begin());
    return *this;
  }
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  ByteWriter& write(T value) {
    return append(std::as_bytes(std::span(&value, 1)));
  }
  ByteWriter& u8(std::uint8_t value) { return write(value); }
  ByteWriter& i8(std::int8_t value) { return write(value); }
  ByteWriter& u16(std::uint16_t value) { return write(value); }
  ByteWriter& i16(std::int16_t value) { return write(value); }
  ByteWriter& u32(std::uint32_t value) { return write(value); }
  ByteWriter& i32(std::int32_t value) { return write(value); }
  ByteWriter& big_u16(std::uint16_t value) { return write(reverse_bytes(value)); }
  ByteWriter& big_u32(std::uint32_t value) { return write(reverse_bytes(value)); }
  ByteWriter& text(std::string_view text) { return append(bytes_of(text)); }
  ByteWriter& c_string(std::string_view value) { return text(value).u8(0); }
  /// Room for `count` bytes in all, so that short keys cost one allocation.
  ByteWriter& reserve(std::size_t count) {
    bytes_.reserve(count);
    return *this;
  }
  ByteWriter& zeros(std::size_t count) {
    bytes_.resize(bytes_.size() + count);
    return *this;
  }

  std::size_t size() const { return bytes_.size(); }
  ByteView view() const { return bytes_; }
  /// For mending a byte that has been written already.
  std::byte& at(std::size_t offset) { return bytes_.at(offset); }
  /// Hands the bytes over and leaves the writer empty.
  Bytes take() {
    Bytes taken;
    taken.swap(bytes_);
    return taken;
  }

 private:
  Bytes bytes_;
};

}  // namespace radida
