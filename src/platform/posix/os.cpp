// The operating-system seam on POSIX.
#include "platform/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "base/text.h"

namespace radida::platform::os {
namespace {

#if defined(__linux__)
/// The kinds of file system, by the magic number that statfs() gives, that keep their data on this
/// machine. Any other, FUSE among them, may hold it on another machine's disk.
constexpr std::uint32_t kLocalFileSystems[] = {
    0xEF53,      // ext2, ext3 and ext4
    0x58465342,  // XFS
    0x9123683E,  // Btrfs
    0x2FC12FC1,  // ZFS
    0xF2F52010,  // F2FS
    0xCA451A4E,  // bcachefs
    0x52654973,  // ReiserFS
    0x3153464A,  // JFS
    0x3434,      // NILFS
    0x4D44,      // FAT
    0x2011BAB0,  // exFAT
    0x7366746E,  // NTFS, the kernel's driver
    0x482B,      // HFS+
    0x15013346,  // UDF
    0x01021994,  // tmpfs
    0x858458F6,  // ramfs
    0x794C7630,  // overlayfs, whose upper layer is a local folder
};
#endif

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

/// How `folder` spells `name`; as given when it holds nothing of the kind.
std::string stored_spelling(const std::string& folder, std::string_view name) {
  std::optional<std::string> found;
  for (const std::string& candidate : folder_names(folder).value_or(std::vector<std::string>{})) {
    if (candidate == name) return candidate;
    // The least of several spellings, so that the order of the listing does not matter.
    if (equals_ignoring_case(candidate, name) && (!found || candidate < *found)) found = candidate;
  }
  return found.value_or(std::string(name));
}

std::string respell(const std::string& path) {
  // Only the levels below the deepest folder that exists as spelt need a search.
  std::size_t known = path.size();
  do {
    known = known < 2 ? 0 : path.rfind('/', known - 2) + 1;
  } while (known > 0 && !exists(path.substr(0, known)));

  std::string spelt = path.substr(0, known);
  for (const std::string_view name : split_tokens(std::string_view(path).substr(known), "/")) {
    spelt += stored_spelling(spelt, name);
    spelt += '/';
  }
  if (!path.ends_with('/')) spelt.pop_back();
  return spelt;
}

int open_flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read:
      return O_RDONLY;
    case OpenMode::Update:
      return O_RDWR;
    case OpenMode::UpdateOrCreate:
      return O_RDWR | O_CREAT;
    case OpenMode::Create:
      return O_RDWR | O_CREAT | O_TRUNC;
  }
  return O_RDONLY;
}

int descriptor(Handle file) { return static_cast<int>(file); }

template <typename Transfer>
std::optional<std::size_t> uninterrupted(Transfer transfer) {
  while (true) {
    const ssize_t count = transfer();
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return std::nullopt;
  }
}

}  // namespace

std::string native_path(std::string_view path) {
  std::string native = exact_path(path);
  return native.empty() || exists(native) ? native : respell(native);
}

std::string exact_path(std::string_view path) {
  std::string exact(path);
  std::ranges::replace(exact, '\\', '/');
  return exact;
}

std::optional<std::string> stored_spelling(const std::string& exact) {
  if (exact.empty()) return std::nullopt;
  std::string spelt = respell(exact);
  if (spelt == exact) return std::nullopt;
  return spelt;
}

std::optional<std::vector<std::string>> folder_names(const std::string& folder) {
  const auto close_listing = [](DIR* listing) { ::closedir(listing); };
  const std::unique_ptr<DIR, decltype(close_listing)> listing(
      ::opendir(folder.empty() ? "." : folder.c_str()), close_listing);
  if (!listing) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing.get())) names.emplace_back(entry->d_name);
  return names;
}

std::string host_path(std::string_view path) { return native_path(path); }

std::string absolute_path(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::absolute(path, ignored).string();
}

std::optional<std::string> short_path(const std::string& /*path*/) { return std::nullopt; }

EntryKind entry_kind(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return EntryKind::None;
  return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::File;
}

std::optional<FileIdentity> identity(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<bool> is_remote(const std::string& path) {
#if defined(__linux__)
  struct statfs facts {};
  if (::statfs(path.c_str(), &facts) != 0) return std::nullopt;
  // The field is a signed word on some machines, and every magic number fits 32 bits.
  const auto kind = static_cast<std::uint32_t>(facts.f_type);
  return std::ranges::find(kLocalFileSystems, kind) == std::end(kLocalFileSystems);
#else
  static_cast<void>(path);
  return std::nullopt;
#endif
}

bool is_writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }
bool make_folder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }
bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool rename_file(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

Opening open(const std::string& path, OpenMode mode) {
  // A folder would open for reading, and a named pipe would block.
  const int file = ::open(path.c_str(), open_flags(mode) | O_CLOEXEC | O_NONBLOCK, 0666);
  if (file < 0) return {};
  struct stat status {};
  if (::fstat(file, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(file);
    return {};
  }
  return {file, static_cast<std::uint64_t>(status.st_size)};
}

bool close(Handle file) { return ::close(descriptor(file)) == 0; }

std::optional<std::uint64_t> size(Handle file) {
  struct stat status {};
  if (::fstat(descriptor(file), &status) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

bool resize(Handle file, std::uint64_t size) {
  return ::ftruncate(descriptor(file), static_cast<off_t>(size)) == 0;
}

bool sync(Handle file) { return ::fdatasync(descriptor(file)) == 0; }

bool sync_folder(const std::string& path) {
  const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool synced = ::fsync(folder) == 0;
  ::close(folder);
  return synced;
}

std::optional<std::size_t> read_at(Handle file, std::uint64_t offset, std::span<std::byte> out) {
  return uninterrupted([&] {
    return ::pread(descriptor(file), out.data(), out.size(), static_cast<off_t>(offset));
  });
}

std::optional<std::size_t> write_at(Handle file, std::uint64_t offset, ByteView bytes) {
  return uninterrupted([&] {
    return ::pwrite(descriptor(file), bytes.data(), bytes.size(), static_cast<off_t>(offset));
  });
}

ByteView map(Handle file, std::size_t size) {
  const void* view = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor(file), 0);
  if (view == MAP_FAILED) return {};
  return {static_cast<const std::byte*>(view), size};
}

void unmap(ByteView view) { ::munmap(const_cast<std::byte*>(view.data()), view.size()); }

LockAttempt try_lock(Handle file) {
  // A whole-file lock of the open file itself, which unlike a record lock survives the closing of
  // any other descriptor of the same file in this process.
  while (::flock(descriptor(file), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return LockAttempt::Held;
    if (errno != EINTR) return LockAttempt::Unsupported;
  }
  return LockAttempt::Taken;
}

bool is_file_at(Handle file, const std::string& path) {
  struct stat open_file {};
  struct stat named_file {};
  if (::fstat(descriptor(file), &open_file) != 0) return true;
  return ::stat(path.c_str(), &named_file) == 0 && open_file.st_dev == named_file.st_dev &&
         open_file.st_ino == named_file.st_ino;
}

void unlock(Handle file) { ::flock(descriptor(file), LOCK_UN); }

void pause(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

std::string_view line_end() { return "\n"; }

std::chrono::milliseconds coarse_time() {
#if defined(CLOCK_MONOTONIC_COARSE)
  // Read from memory that the kernel updates at each tick, without asking the hardware's timer.
  timespec time{};
  if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &time) == 0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
  }
#endif
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

std::tm local_time() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

}  // namespace radida::platform::os
