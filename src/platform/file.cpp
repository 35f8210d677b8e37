// An open file, read and written at explicit offsets.
#include "platform/file.h"

#include <string>
#include <tuple>
#include <utility>

#include "platform/os.h"

namespace radida::platform {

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
  os::Opening opening;
  std::string tried;
  os::look_up(path, [&](const std::string& native) {
    tried = native;
    opening = os::open(native, mode);
    return opening.handle != os::kNoHandle;
  });
  if (opening.handle != os::kNoHandle) return File(opening.handle, opening.size);
  return os::entry_kind(tried) == os::EntryKind::File ? OpenFailure::Refused : OpenFailure::Absent;
}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, os::kNoHandle)), size_at_open_(other.size_at_open_) {}

File& File::operator=(File&& other) noexcept {
  std::swap(handle_, other.handle_);
  std::swap(size_at_open_, other.size_at_open_);
  return *this;
}

File::~File() { std::ignore = close(); }

std::optional<std::size_t> File::read_at(std::uint64_t offset, std::span<std::byte> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    const std::optional<std::size_t> count = os::read_at(handle_, offset + done, out.subspan(done));
    if (!count) return std::nullopt;
    if (*count == 0) break;
    done += *count;
  }
  return done;
}

bool File::read_exactly(std::uint64_t offset, std::span<std::byte> out) const {
  return read_at(offset, out) == out.size();
}

bool File::write_at(std::uint64_t offset, ByteView bytes) {
  while (!bytes.empty()) {
    const std::size_t count = os::write_at(handle_, offset, bytes).value_or(0);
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
  if (size > max_size || bytes.size() > max_size - size) return std::nullopt;
  if (write_at(size, bytes)) return size;
  std::ignore = resize(size);
  return std::nullopt;
}

std::optional<std::uint64_t> File::size() const { return os::size(handle_); }

bool File::resize(std::uint64_t size) { return os::resize(handle_, size); }

bool File::sync() { return os::sync(handle_); }

bool File::close() {
  return handle_ == os::kNoHandle || os::close(std::exchange(handle_, os::kNoHandle));
}

}  // namespace radida::platform
