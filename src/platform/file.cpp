// An open file, read and written at explicit offsets.
#include "platform/file.h"

#include <string>
#include <tuple>
#include <utility>

#include "platform/folder_listing.h"
#include "platform/os.h"
#include "platform/path.h"

namespace radida::platform {

// Wraps one system handle, which the opening functions obtain and the reads and writes use with
// explicit offsets, looping where the system moves fewer bytes than asked. An existing file is
// first tried as spelt, and its stored spelling is looked up only after that fails. os::kNoHandle
// marks an object without a file, for which close() does nothing.
std::optional<File> File::open(std::string_view path, OpenMode mode) {
  if (mode == OpenMode::UpdateOrCreate || mode == OpenMode::Create) {
    // A new file must take the spelling of one that is there, rather than appear beside it.
    const os::Opening opening = os::open(os::native_path(path), mode);
    if (opening.handle == os::kNoHandle) return std::nullopt;
    return File(opening.handle, opening.size);
  }
  Result<File, OpenFailure> file = open_existing(path, mode);
  if (!file) return std::nullopt;
  return *std::move(file);
}

Result<File, OpenFailure> File::open_existing(std::string_view path, OpenMode mode) {
  const std::string exact = os::exact_path(path);
  const os::Opening opening = os::open(exact, mode);
  if (opening.handle != os::kNoHandle) return File(opening.handle, opening.size);
  return open_respelt(exact, mode);
}

Result<File, OpenFailure> File::open_existing(std::string_view path, OpenMode mode,
                                              FolderListing& listing) {
  const std::string_view name = file_name_of(path);
  // A listing that is already filled answers for a missing file without any attempt to open it.
  if (listing.lacks(name)) return OpenFailure::Absent;
  const std::string exact = os::exact_path(path);
  const os::Opening opening = os::open(exact, mode);
  if (opening.handle != os::kNoHandle) return File(opening.handle, opening.size);
  // Listing waits for the first miss, so a folder whose files all open as spelt is never listed.
  // The check is then repeated, as the listing may now know the names.
  if (!listing.is_known()) listing = FolderListing::of(folder_of(path));
  if (listing.lacks(name)) return OpenFailure::Absent;
  return open_respelt(exact, mode);
}

/// After the exact spelling found nothing to open, as os::look_up() goes on.
Result<File, OpenFailure> File::open_respelt(const std::string& exact, OpenMode mode) {
  const std::optional<std::string> spelt = os::stored_spelling(exact);
  if (spelt) {
    const os::Opening opening = os::open(*spelt, mode);
    if (opening.handle != os::kNoHandle) return File(opening.handle, opening.size);
  }
  const std::string& tried = spelt ? *spelt : exact;
  // Tells a file that is there but would not open from a missing one; a folder of that name counts
  // as Absent.
  return os::entry_kind(tried) == os::EntryKind::File ? OpenFailure::Refused : OpenFailure::Absent;
}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, os::kNoHandle)), size_at_open_(other.size_at_open_) {}

File& File::operator=(File&& other) noexcept {
  // The old handle passes to the other object and stays open until that one closes it. Assigning
  // an object to itself changes nothing.
  std::swap(handle_, other.handle_);
  std::swap(size_at_open_, other.size_at_open_);
  return *this;
}

File::~File() { std::ignore = close(); }

std::optional<std::size_t> File::read_at(std::uint64_t offset, std::span<std::byte> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    // A short read is continued: if 60 of 100 bytes arrive, the next call asks for 40 at offset +
    // 60. A count of 0 means the end, and 60 is returned.
    const std::optional<std::size_t> count = os::read_at(handle_, offset + done, out.subspan(done));
    if (!count) return std::nullopt;
    if (*count == 0) break;
    done += *count;
  }
  return done;
}

bool File::read_exactly(std::uint64_t offset, std::span<std::byte> out) const {
  // An error gives an empty optional, which equals no size, so errors and short reads are both
  // false.
  return read_at(offset, out) == out.size();
}

bool File::write_at(std::uint64_t offset, ByteView bytes) {
  while (!bytes.empty()) {
    const std::size_t count = os::write_at(handle_, offset, bytes).value_or(0);
    // Without this, a system that accepts no bytes would keep the loop running forever.
    if (count == 0) return false;
    offset += count;
    bytes = bytes.subspan(count);
  }
  return true;
}

std::optional<std::uint64_t> File::append(ByteView bytes, std::uint64_t max_size) {
  const std::optional<std::uint64_t> end = size();
  if (!end) return std::nullopt;
  return append_at(*end, bytes, max_size);
}

std::optional<std::uint64_t> File::append_at(std::uint64_t size, ByteView bytes,
                                             std::uint64_t max_size) {
  // Testing size first keeps the subtraction from wrapping, and no sum can overflow. With size 90
  // and a maximum of 100, 11 bytes are refused and 10 fit.
  if (size > max_size || bytes.size() > max_size - size) return std::nullopt;
  if (write_at(size, bytes)) return size;
  std::ignore = resize(size);
  return std::nullopt;
}

std::optional<std::uint64_t> File::size() const { return os::size(handle_); }

bool File::resize(std::uint64_t size) { return os::resize(handle_, size); }

bool File::sync() { return os::sync(handle_); }

bool File::close() {
  // The handle is forgotten before the result is known, so a second close() or the destructor
  // cannot close a number that the system may have given to another file.
  return handle_ == os::kNoHandle || os::close(std::exchange(handle_, os::kNoHandle));
}

}  // namespace radida::platform
