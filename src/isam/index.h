// An index file: fixed-length keys in unsigned byte order, each with a record position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/bytes.h"
#include "base/result.h"

namespace radida::isam {

enum class [[nodiscard]] Error : std::uint8_t {
  None = 0,
  DuplicateKey = 2,  ///< add: the key is there already
  NoSuchKey = 4,     ///< remove: no such key with that position
  Absent = 12,       ///< there is no such file
  Corrupt = 14,      ///< the file is damaged, or is no index file
  Refused = 20,      ///< a write to a file open for reading, position 0, or an impossible format
  Io = 36,           ///< the system failed: a full disk, no memory, a lock held elsewhere
};

enum class Access : std::uint8_t { Read, Write };

inline constexpr std::size_t kMaxKeyLength = 255;

/// In an index with duplicates the last bytes of each key are its position, big-endian. The index
/// fills them in, and they count towards the key length.
inline constexpr std::size_t kSuffixLength = 4;

struct IndexFormat {
  std::size_t key_length = 0;  ///< 2 to 255
  bool duplicates = false;

  /// The length of the part of a key that the caller chooses.
  std::size_t value_length() const { return key_length - (duplicates ? kSuffixLength : 0); }
  bool operator==(const IndexFormat&) const = default;
};

/// A key, held by value without an allocation.
class Key {
 public:
  Key() = default;
  /// Cuts `bytes` to `length`, or pads them to it with `fill`.
  Key(ByteView bytes, std::size_t length, std::byte fill = {});

  const std::byte* begin() const { return bytes_.data(); }
  const std::byte* end() const { return bytes_.data() + length_; }
  const std::byte* data() const { return bytes_.data(); }
  std::size_t size() const { return length_; }
  ByteView view() const { return {bytes_.data(), length_}; }

 private:
  /// Only those up to the length are set, but in an empty key made by Key{}: a lookup and a change
  /// build several keys each, and zeroing all 255 would cost more than copying what they hold.
  std::array<std::byte, kMaxKeyLength> bytes_;
  std::uint8_t length_ = 0;
};

/// Negative, zero or positive as `a` sorts before, with or after `b` over their common length.
int compare_keys(ByteView a, ByteView b);

/// What a lookup found; true when it found a key. Finding none is no error.
struct Entry {
  Key key;
  std::uint32_t position = 0;
  Error error = Error::None;

  explicit operator bool() const { return position != 0; }
  bool failed() const { return error != Error::None; }
};

class Connection;

/// Names the committed state of an index file, so that what was read from it can be kept. It does
/// not keep the file open; once the file has been closed, no later revision equals this one.
struct Revision {
  std::weak_ptr<const Connection> connection;
  unsigned number = 0;

  bool operator==(const Revision& other) const {
    return number == other.number && connection.lock() == other.connection.lock();
  }
};

/// One opening of an index file, with a cursor of its own; Instance makes them. Openings of the
/// same file see each other's changes at once.
///
/// A key that is given may be shorter than the index's keys. It is then padded with zeros, except
/// in at_or_before(), where it stands for all keys that begin with it. A longer one is cut.
///
/// Every lookup that finds a key moves the cursor there; the others leave it. The cursor stays
/// usable when its key is removed.
class Index {
 public:
  Index(std::shared_ptr<Connection> connection, Access access);
  Index(Index&&) noexcept = default;
  Index& operator=(Index&& other) noexcept;
  /// Changes that were not committed are undone.
  ~Index();

  /// One more opening of the file, for reading. It costs no system call.
  Index another_reader() const { return {connection_, Access::Read}; }

  const IndexFormat& format() const;
  std::size_t key_length() const { return format().key_length; }

  /// The first key with this value. Any suffix in `key` is ignored.
  Entry find(ByteView key);
  Entry first();
  Entry last();
  Entry at_or_after(ByteView key);
  Entry at_or_before(ByteView key);
  Entry before(ByteView key);
  Entry next();
  Entry previous();
  /// The key with `percent` percent of the others before it.
  Entry at_percent(unsigned percent);
  /// The `count`th key after the cursor; skip(1) is next().
  Entry skip(std::uint32_t count);

  /// Changes with every commit, by this process or another.
  Result<Revision, Error> revision();

  /// Costs no scan.
  Result<std::uint32_t, Error> size();
  /// The number of keys from `low` up to but excluding `high`.
  Result<std::uint32_t, Error> count_between(ByteView low, ByteView high);

  /// After Corrupt or Io from one of these two, all changes since the last commit are gone, and
  /// further changes and commit() fail until rollback().
  Error add(ByteView key, std::uint32_t position);
  /// The position must be the one that the key was added with.
  Error remove(ByteView key, std::uint32_t position);

  /// Makes all changes since the last commit permanent, or none of them, even if the process dies.
  Error commit();
  void rollback();
  /// The key as the index holds it, given with `position`, which it ends with in an index with
  /// duplicates: what lookups find.
  Key stored_key(ByteView key, std::uint32_t position) const;

  /// The revision that the last commit of this process left the file at, known without another
  /// look at it: what revision() gives for as long as no other commit follows. Nothing when that
  /// commit failed, or changes have been made or undone since.
  std::optional<Revision> committed_revision() const;

 private:
  Entry moved_to(const Entry& entry);

  std::shared_ptr<Connection> connection_;
  Access access_;
  Key cursor_;
};

}  // namespace radida::isam
