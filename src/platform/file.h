// An open file, read and written at explicit offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/result.h"

namespace radida::platform {

class FolderListing;

enum class OpenMode : std::uint8_t {
  Read,
  Update,          ///< read and write a file that exists
  UpdateOrCreate,  ///< the same, starting an empty one if need be
  Create,          ///< always start with an empty file
};

/// Why a file that should be there could not be opened.
enum class OpenFailure : std::uint8_t {
  None = 0,
  Absent,   ///< no file has that name, though a folder may
  Refused,  ///< the file is there
};

/// Unbuffered: what write_at() accepted survives the death of the process. Owns its handle.
class File {
 public:
  static std::optional<File> open(std::string_view path, OpenMode mode = OpenMode::Read);
  /// The same for Read and Update, and why it failed, at no extra search of the folder.
  static Result<File, OpenFailure> open_existing(std::string_view path, OpenMode mode);
  /// The same for one of many files of a folder that `listing` lists, or is to list: where the
  /// file is not there as spelt and the listing knows no names yet, the folder is listed into it,
  /// and a name that it lacks is Absent at no further look.
  static Result<File, OpenFailure> open_existing(std::string_view path, OpenMode mode,
                                                 FolderListing& listing);

  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  /// The number of bytes read, which is short only at the end of the file. Nothing on an error.
  std::optional<std::size_t> read_at(std::uint64_t offset, std::span<std::byte> out) const;
  [[nodiscard]] bool read_exactly(std::uint64_t offset, std::span<std::byte> out) const;

  /// After a failure, some of the bytes may have been written.
  [[nodiscard]] bool write_at(std::uint64_t offset, ByteView bytes);

  /// Writes at the end and gives the offset, unless the file would grow beyond `max_size`. After a
  /// failure the file has its old size again.
  std::optional<std::uint64_t> append(ByteView bytes, std::uint64_t max_size = UINT64_MAX);
  /// The same for a caller that knows the file to be `size` bytes long.
  std::optional<std::uint64_t> append_at(std::uint64_t size, ByteView bytes,
                                         std::uint64_t max_size = UINT64_MAX);

  std::optional<std::uint64_t> size() const;
  [[nodiscard]] bool resize(std::uint64_t size);
  /// The size that the file had when it was opened, where opening it told that at no extra cost,
  /// as it does on POSIX systems. Nothing else keeps it up to date.
  std::optional<std::uint64_t> size_at_open() const { return size_at_open_; }

  /// Waits until what was written is on the disk, where it survives a loss of power.
  [[nodiscard]] bool sync();

  /// For writers that want to hear of a late error. The handle is gone either way.
  [[nodiscard]] bool close();

 private:
  friend class FileLock;
  friend class ScratchFile;
  static Result<File, OpenFailure> open_respelt(const std::string& exact, OpenMode mode);

  explicit File(std::intptr_t handle, std::optional<std::uint64_t> size_at_open = std::nullopt)
      : handle_(handle), size_at_open_(size_at_open) {}

  std::intptr_t handle_;
  std::optional<std::uint64_t> size_at_open_;
};

}  // namespace radida::platform
