// A data file: records of any length, each named by its position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/result.h"
#include "isam/index.h"
#include "platform/file.h"
#include "platform/folder_listing.h"

namespace radida::isam {

/// What becomes of the space of a released record.
enum class Space : std::uint8_t {
  Abandoned,  ///< its position is never given out again, so a stale one reads as BadMarker
  Reused,
};

/// A position is never 0 and is below 2^31. Records reach the file at once, so a record that is
/// added before its key is committed is there whenever the key is. Owns its file. One that is open
/// for writing must be the file's only writer, as the library's writer lock sees to: it keeps the
/// lists of free space, the file's length and the capacities of the records that it read as it
/// last read or wrote them.
///
/// Reads answer SeekFailed, ShortHeader, BadMarker, RecordTooLong (also for a negative length) or
/// ShortRecord.
class RecordFile {
 public:
  static Result<RecordFile, Error> open(std::string_view path, Access access = Access::Read);
  /// The same for one of many files of the folder that `listing` lists, or is to list once a file
  /// is not there as spelt (platform::File::open_existing).
  static Result<RecordFile, Error> open(std::string_view path, Access access,
                                        platform::FolderListing& listing);

  /// Replaces any file of that name by an empty one, in one step, and opens it for writing.
  static Result<RecordFile, Error> create(std::string_view path, Space space);

  Result<std::uint32_t> length(std::uint32_t position) const;

  /// Makes `record` the record, unless that is longer than `max_length`. Reusing one vector for
  /// many reads saves allocations.
  Status read(std::uint32_t position, Bytes& record, std::size_t max_length = SIZE_MAX) const;

  /// Reads as much of the record as fits into `out` and gives that length.
  Result<std::size_t> read_start(std::uint32_t position, std::span<std::byte> out) const;

  /// The position of the new record. After a failure the file's records are as they were.
  std::optional<std::uint32_t> add(ByteView record);

  /// Overwrites a record in place. It may change its length within the space that it was given.
  [[nodiscard]] bool write(std::uint32_t position, ByteView record);

  /// Overwrites a record with one of the same length, without reading or writing its header. Only
  /// for a record that this process has read or written, and that no other has written since.
  [[nodiscard]] bool overwrite(std::uint32_t position, ByteView record);

  /// Marks a record for release by commit(). False when there is no record at that position.
  [[nodiscard]] bool release(std::uint32_t position);

  /// Releases the marked records. Call it after committing the indexes that named them: then no
  /// key ever leads to freed space. Without it the records simply stay. The heads of the free lists
  /// are written once, after the records' own headers, so dying before them merely wastes the
  /// space of the records.
  [[nodiscard]] bool commit();

 private:
  struct Header;
  /// A record's capacity stays as it is while the record is in use.
  struct Released {
    std::uint32_t position;
    std::uint32_t capacity;
  };

  RecordFile(platform::File file, Access access, Space space,
             std::vector<std::uint32_t> free_lists = {});

  static Result<RecordFile, Error> of(Result<platform::File, platform::OpenFailure> file,
                                      Access access);

  Result<Header> header_at(std::uint32_t position) const;
  std::optional<std::uint32_t> first_free(std::uint32_t capacity) const;
  bool set_first_free(std::uint32_t capacity, std::uint32_t position);
  std::optional<std::uint32_t> take_free_space(std::uint32_t capacity);
  std::optional<std::uint32_t> append(ByteView stored);
  /// Writes a record with its header into the space that it was given.
  bool write_within(std::uint64_t position, ByteView stored);
  bool free_space(std::uint32_t position, std::uint32_t capacity);
  bool free_spaces(std::span<const Released> released);
  bool write_first_free(std::size_t first_list, std::size_t end_list);

  platform::File file_;
  Access access_;
  Space space_;
  std::vector<Released> released_;
  /// The first free position for each power of two, as the file holds it; empty when unknown.
  std::vector<std::uint32_t> free_lists_;
  /// Known only while the file is open for writing, from its opening where that told the size,
  /// and not after a failed append.
  std::optional<std::uint64_t> size_;
  /// By position, of the records in use that read() found while the file is open for writing, up
  /// to a bound. A cache, which a const read may add to.
  mutable std::map<std::uint32_t, std::uint32_t> capacities_;
};

}  // namespace radida::isam
