// An index file: keys, suffixes and the cursor, on top of a Connection.
#include "isam/index.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "isam/connection.h"

namespace radida::isam {

// The length is capped at 255 before it is narrowed to a byte, so it cannot wrap. "AB" with length
// 4 and fill 0xFF becomes 41 42 FF FF.
Key::Key(ByteView bytes, std::size_t length, std::byte fill)
    : length_(static_cast<std::uint8_t>(std::min(length, kMaxKeyLength))) {
  const std::size_t given = std::min(bytes.size(), size());
  // By memcpy: std::ranges::copy of bytes compiles to a loop of four instructions a byte, and every
  // lookup and change builds keys.
  if (given != 0) std::memcpy(bytes_.data(), bytes.data(), given);
  std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(given), size() - given, fill);
}

int compare_keys(ByteView a, ByteView b) {
  const std::size_t common = std::min(a.size(), b.size());
  // An empty key has no byte to differ in, so it compares equal to every key.
  return common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
}

Index::Index(std::shared_ptr<Connection> connection, Access access)
    : connection_(std::move(connection)), access_(access) {}

Index& Index::operator=(Index&& other) noexcept {
  // The former connection moves into `old`, whose destructor rolls back uncommitted changes on
  // return if this opening was for writing.
  Index old(std::move(*this));
  connection_ = std::move(other.connection_);
  access_ = other.access_;
  cursor_ = other.cursor_;
  return *this;
}

Index::~Index() {
  // An index that has been moved from has no connection left to roll back.
  if (connection_) rollback();
}

const IndexFormat& Index::format() const { return connection_->format(); }

Entry Index::find(ByteView key) {
  const Key value(key, format().value_length());
  // The zero padding also fills the suffix, and no key is added with position 0, so the seek lands
  // on the lowest position among duplicates.
  const Entry entry = connection_->seek(Bound::AtOrAfter, Key(value, key_length()));
  // Only the value's length is compared, which leaves out the suffix. A failed lookup passes on,
  // to keep its error.
  if (entry && compare_keys(entry.key, value) != 0) return {};
  return moved_to(entry);
}

Entry Index::first() { return at_or_after({}); }

// An empty key is padded with 0xFF throughout, so no key sorts after it.
Entry Index::last() { return at_or_before({}); }

Entry Index::at_or_after(ByteView key) {
  return moved_to(connection_->seek(Bound::AtOrAfter, Key(key, key_length())));
}

Entry Index::at_or_before(ByteView key) {
  return moved_to(connection_->seek(Bound::AtOrBefore, Key(key, key_length(), std::byte{0xFF})));
}

Entry Index::before(ByteView key) {
  return moved_to(connection_->seek(Bound::Before, Key(key, key_length())));
}

Entry Index::next() { return skip(1); }

Entry Index::previous() {
  if (cursor_.size() == 0) return {};
  return before(cursor_);
}

Entry Index::at_percent(unsigned percent) {
  const Result<std::uint32_t, Error> count = size();
  if (!count || *count == 0) return {.error = count.error()};
  // Widened to 64 bits, for the product can exceed 32. With 201 keys, 50 percent gives 200 * 50 /
  // 100 = 100, the key with 100 before it.
  const std::uint64_t ordinal = std::uint64_t{*count - 1} * std::min(percent, 100U) / 100;
  return moved_to(connection_->nth_from(Key({}, key_length()), ordinal));
}

Entry Index::skip(std::uint32_t count) {
  if (cursor_.size() == 0) return {};
  // If the cursor's key has been removed, this finds the one that followed it.
  if (count == 0) return at_or_after(cursor_);
  const Entry following = connection_->seek(Bound::After, cursor_);
  if (!following || count == 1) return moved_to(following);
  // The seek has already taken one step: skip(3) goes 2 further from the key it found.
  return moved_to(connection_->nth_from(following.key, count - 1));
}

Result<Revision, Error> Index::revision() {
  const Result<unsigned, Error> number = connection_->data_version();
  if (!number) return number.error();
  return Revision{connection_, *number};
}

Result<std::uint32_t, Error> Index::size() { return connection_->size(); }

Result<std::uint32_t, Error> Index::count_between(ByteView low, ByteView high) {
  // Both bounds are padded with zeros, so from "AB" to "AC" counts all keys that begin with "AB".
  return connection_->count_between(Key(low, key_length()), Key(high, key_length()));
}

Error Index::add(ByteView key, std::uint32_t position) {
  // Position 0 is refused because an Entry with it reads as nothing found.
  if (access_ != Access::Write || position == 0) return Error::Refused;
  return connection_->insert(stored_key(key, position), position);
}

Error Index::remove(ByteView key, std::uint32_t position) {
  if (access_ != Access::Write) return Error::Refused;
  return connection_->erase(stored_key(key, position), position);
}

Error Index::commit() { return access_ == Access::Write ? connection_->commit() : Error::None; }

void Index::rollback() {
  // Openings of a file share its connection, so a reader must not undo a writer's changes.
  if (access_ == Access::Write) connection_->rollback();
}

std::optional<Revision> Index::committed_revision() const {
  const std::optional<unsigned> number = connection_->committed_version();
  if (!number) return std::nullopt;
  return Revision{connection_, *number};
}

Entry Index::moved_to(const Entry& entry) {
  if (entry) cursor_ = entry.key;
  return entry;
}

Key Index::stored_key(ByteView key, std::uint32_t position) const {
  // Built in place, for every change of a key makes one. In a unique index the suffix falls beyond
  // the key length and is cut off.
  const std::size_t value_length = format().value_length();
  static_assert(kSuffixLength == sizeof position);
  // Left unset beyond the value and suffix, which are all that is read below.
  std::array<std::byte, kMaxKeyLength + kSuffixLength> bytes;
  const std::size_t given = std::min(key.size(), value_length);
  if (given != 0) std::memcpy(bytes.data(), key.data(), given);
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(given),
            bytes.begin() + static_cast<std::ptrdiff_t>(value_length), std::byte{});
  // In this order bytewise comparison sorts duplicates by position: 1 ends in 00 01 and 256 in 01
  // 00.
  const std::uint32_t suffix = reverse_bytes(position);  // big-endian, as ByteWriter::big_u32()
  std::memcpy(bytes.data() + value_length, &suffix, kSuffixLength);
  // With key length 10 and duplicates, "AB" at position 258 gives 41 42, four zeros, then 00 00 01
  // 02.
  return {ByteView(bytes).first(value_length + kSuffixLength), key_length()};
}

}  // namespace radida::isam
