// A loss of power, as the files of one folder could meet it.
#include "reliability/power_cut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace radida::test {
namespace {

/// The kernel writes a file back by pages, and a disk can be trusted with a sector at most.
constexpr std::size_t kPageSize = 4096;
constexpr std::size_t kSectorSize = 512;

using Inode = std::pair<dev_t, ino_t>;

/// A write, or a resize when `bytes` is empty.
struct Change {
  off_t offset;
  std::string bytes;
};

// Replaying the first n entries of `unsynced` over `synced` gives the file as it was after n
// changes. The entries must stay in the order of the calls, since later ones cover earlier ones.
struct TrackedFile {
  std::string synced;
  std::vector<Change> unsynced;
};

// Files are keyed by device and inode, so a file keeps its history when it is renamed or opened
// through a second descriptor. `cut_at` counts from 1 and is compared with `writes_made`, which
// leaves resizes out.
struct Plan {
  std::filesystem::path folder;
  int cut_at;
  std::mt19937 random;
  std::map<Inode, TrackedFile> files;
  int writes_made = 0;
  int syncs_made = 0;
};

// Empty while no PowerCut lives; changes and syncs then go unrecorded.
std::optional<Plan> plan;

// Reads by offset, so the position of the caller's descriptor does not move. Gives nothing if a
// read fails, but an empty string for an empty file.
std::optional<std::string> read_whole(int file) {
  std::string content;
  std::array<char, 65536> buffer;
  for (off_t offset = 0;;) {
    const ssize_t count = syscall(SYS_pread64, file, buffer.data(), buffer.size(), offset);
    if (count < 0) return std::nullopt;
    if (count == 0) return content;
    content.append(buffer.data(), static_cast<std::size_t>(count));
    offset += count;
  }
}

std::optional<Inode> inode_of_regular(int file) {
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return Inode{status.st_dev, status.st_ino};
}

/// Only files under the folder count.
TrackedFile* tracked(int file) {
  const std::optional<Inode> inode = inode_of_regular(file);
  if (!inode) return nullptr;
  if (const auto known = plan->files.find(*inode); known != plan->files.end()) {
    return &known->second;
  }
  std::array<char, 4096> link{};
  const std::string fd_path = "/proc/self/fd/" + std::to_string(file);
  const ssize_t length = readlink(fd_path.c_str(), link.data(), link.size() - 1);
  if (length <= 0) return nullptr;
  const std::string path(link.data(), static_cast<std::size_t>(length));
  // The slash keeps neighbours out: with the folder /tmp/lib, a file /tmp/lib2/a does not count.
  // `folder` must therefore not end in a slash itself.
  if (!path.starts_with(plan->folder.string() + "/")) return nullptr;
  // Anything that was there at the start is in the map, so this file is new and holds nothing.
  return &plan->files[*inode];
}

/// `page` of the content after the first `count` of `changes`, starting from `base`.
std::string page_version(const std::string& base, const std::vector<const Change*>& changes,
                         std::size_t count, std::size_t page) {
  const std::size_t start = page * kPageSize;
  std::string content(kPageSize, '\0');
  if (start < base.size()) base.copy(content.data(), kPageSize, start);
  for (std::size_t i = 0; i < count; ++i) {
    const Change& change = *changes[i];
    const auto offset = static_cast<std::size_t>(change.offset);
    // A resize clears the page from the new end on, so that bytes cut off do not come back if the
    // file grows again. After a resize to 5000, page 1, which starts at 4096, is cleared from its
    // byte 904 on.
    if (change.bytes.empty()) {
      if (offset < start + kPageSize) {
        std::fill(content.begin() + static_cast<std::ptrdiff_t>(std::max(offset, start) - start),
                  content.end(), '\0');
      }
      continue;
    }
    // The part of the write that falls into this page. For 3000 bytes at offset 3000 and page 1,
    // `from` is 4096 and `to` is 6000, so 1904 bytes are taken from position 1096 of the write.
    const std::size_t from = std::max(offset, start);
    const std::size_t to = std::min(offset + change.bytes.size(), start + kPageSize);
    if (from < to) change.bytes.copy(content.data() + (from - start), to - from, from - offset);
  }
  return content;
}

// A write never shrinks the file, while a resize sets its size outright: 5000 synced bytes, then
// 1000 written at 4500, then a resize to 2000 give 5000, 5500 and 2000.
std::size_t size_after(const TrackedFile& file, std::size_t count) {
  std::size_t size = file.synced.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Change& change = file.unsynced[i];
    const auto offset = static_cast<std::size_t>(change.offset);
    size = change.bytes.empty() ? offset : std::max(size, offset + change.bytes.size());
  }
  return size;
}

/// What the disk may hold of the file after the cut.
std::string state_after_cut(const TrackedFile& file, std::mt19937& random) {
  const auto pick = [&](std::size_t most) {
    return std::uniform_int_distribution<std::size_t>(0, most)(random);
  };
  // The size is drawn apart from the pages, so it may belong to an earlier or later moment than
  // their content.
  const std::size_t size = size_after(file, pick(file.unsynced.size()));

  std::map<std::size_t, std::vector<const Change*>> by_page;
  for (const Change& change : file.unsynced) {
    const auto offset = static_cast<std::size_t>(change.offset);
    const std::size_t last = change.bytes.empty() ? offset : offset + change.bytes.size() - 1;
    // A resize changes its own page, and empties every one behind it.
    const std::size_t end_page = change.bytes.empty() ? SIZE_MAX : last / kPageSize;
    for (std::size_t page = offset / kPageSize; page <= end_page; ++page) {
      // Ends the open range of a resize. Pages from here on lie outside the content built below.
      if (change.bytes.empty() && page * kPageSize >= std::max(size, file.synced.size())) break;
      by_page[page].push_back(&change);
    }
  }

  std::string content = file.synced;
  content.resize(std::max(size, content.size()), '\0');
  for (const auto& [page, changes] : by_page) {
    if (page * kPageSize >= content.size()) continue;
    const std::size_t version = pick(changes.size());
    std::string bytes = page_version(file.synced, changes, version, page);
    // If a later version exists, the page is torn one time in three. `torn_at` runs from 0 to 4096
    // in steps of 512: at 1536, the first three sectors come from the next version and the other
    // five from this one.
    if (version < changes.size() && pick(2) == 0) {
      const std::string next = page_version(file.synced, changes, version + 1, page);
      const std::size_t torn_at = pick(kPageSize / kSectorSize) * kSectorSize;
      next.copy(bytes.data(), torn_at);
    }
    bytes.copy(content.data() + page * kPageSize,
               std::min(kPageSize, content.size() - page * kPageSize));
  }
  content.resize(size);
  return content;
}

// Raw system calls keep these writes away from the interposer, which would otherwise note them as
// further changes. The loop carries on after a partial write.
void put(const std::filesystem::path& path, const std::string& content) {
  const int file = static_cast<int>(syscall(SYS_openat, AT_FDCWD, path.c_str(), O_WRONLY, 0));
  if (file < 0) return;
  syscall(SYS_ftruncate, file, static_cast<off_t>(content.size()));
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t count = syscall(SYS_pwrite64, file, content.data() + done, content.size() - done,
                                  static_cast<off_t>(done));
    if (count <= 0) break;
    done += static_cast<std::size_t>(count);
  }
  syscall(SYS_close, file);
}

// Walks the names that exist now, so a removed file stays removed. All files draw from the one
// generator in the order of the walk. SIGKILL then ends the process with no destructor run and no
// buffer flushed.
[[noreturn]] void cut_power() {
  Plan& cut = *plan;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(cut.folder)) {
    struct stat status {};
    if (!entry.is_regular_file() || stat(entry.path().c_str(), &status) != 0) continue;
    const auto file = cut.files.find({status.st_dev, status.st_ino});
    if (file != cut.files.end()) put(entry.path(), state_after_cut(file->second, cut.random));
  }
  raise(SIGKILL);
  _exit(EXIT_FAILURE);
}

// Runs before the change is made. With `cut_at` 3, two writes are on record when the third
// arrives, and the third is neither recorded nor carried out. A resize is recorded but never sets
// off the cut.
void note(int file, Change change) {
  if (!plan) return;
  TrackedFile* tracked_file = tracked(file);
  if (tracked_file == nullptr) return;
  if (!change.bytes.empty() && ++plan->writes_made == plan->cut_at) cut_power();
  tracked_file->unsynced.push_back(std::move(change));
}

void note_sync(int file) {
  if (!plan) return;
  TrackedFile* tracked_file = tracked(file);
  if (tracked_file == nullptr) return;
  ++plan->syncs_made;
  // The content comes from the file itself, not from replayed changes. If it cannot be read, the
  // earlier state and its changes stay.
  if (std::optional<std::string> content = read_whole(file)) {
    tracked_file->synced = *std::move(content);
    tracked_file->unsynced.clear();
  }
}

}  // namespace

PowerCut::PowerCut(std::string folder, int write, std::uint32_t seed) {
  // The path is made absolute because tracked() compares it with the absolute paths under
  // /proc/self/fd.
  plan.emplace(
      Plan{std::filesystem::absolute(folder).lexically_normal(), write, std::mt19937(seed), {}});
  for (const auto& entry : std::filesystem::recursive_directory_iterator(plan->folder)) {
    if (!entry.is_regular_file()) continue;
    const int file = static_cast<int>(
        syscall(SYS_openat, AT_FDCWD, entry.path().c_str(), O_RDONLY | O_CLOEXEC, 0));
    if (file < 0) continue;
    const std::optional<Inode> inode = inode_of_regular(file);
    std::optional<std::string> content = read_whole(file);
    syscall(SYS_close, file);
    if (inode && content) plan->files[*inode].synced = *std::move(content);
  }
}

PowerCut::~PowerCut() { plan.reset(); }

// Valid only while this object lives, as the counts go with the plan.
int PowerCut::writes_made() const { return plan->writes_made; }

int PowerCut::syncs_made() const { return plan->syncs_made; }

// A write of no bytes must not get through: with its empty `bytes` it would pass for a resize to
// `offset`.
void note_write(int file, const void* data, std::size_t size, off_t offset) {
  if (size > 0) note(file, {offset, std::string(static_cast<const char*>(data), size)});
}

void note_resize(int file, off_t size) { note(file, {size, {}}); }

#pragma GCC visibility push(default)
extern "C" {

// Takes the place of the C library's function, hence the default visibility. It has to reach the
// kernel by syscall(), since a call of fsync() would come back here.
int fsync(int file) {
  note_sync(file);
  return static_cast<int>(syscall(SYS_fsync, file));
}

int fdatasync(int file) {
  note_sync(file);
  return static_cast<int>(syscall(SYS_fdatasync, file));
}

}  // extern "C"
#pragma GCC visibility pop

}  // namespace radida::test
