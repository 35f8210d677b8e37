// Faults that strike between the library, SQLite included, and the C library.
#include "reliability/faulty_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <optional>

#include "reliability/power_cut.h"

namespace radida::test {
namespace {

struct Plan {
  Fault fault;
  int step;
  Steps counted;
  int steps_made = 0;
};

std::optional<Plan> plan;

enum class Step : std::uint8_t { Write, NewName, Freeing };

/// Counts a step, and says whether it is carried out.
bool succeeds(Step step) {
  if (!plan || (plan->counted == Steps::Writes && step != Step::Write)) return true;
  if (++plan->steps_made < plan->step) return true;
  if (plan->fault == Fault::Kill) raise(SIGKILL);
  const bool needs_room = step != Step::Freeing;
  const bool fails = plan->fault == Fault::OneFailure ? plan->steps_made == plan->step : needs_room;
  if (fails) errno = needs_room ? ENOSPC : EIO;
  return !fails;
}

/// A full disk still takes what overwrites blocks that a file has.
bool takes_overwrite(int file, size_t size, off_t offset) {
  struct stat status {};
  return plan && plan->fault == Fault::NoRoom && plan->steps_made >= plan->step &&
         ::fstat(file, &status) == 0 && offset + static_cast<off_t>(size) <= status.st_size;
}

/// The kernel stops a write between two pages, and in some file they meet in the middle of it.
ssize_t write_at(int file, const void* data, size_t size, off_t offset) {
  note_write(file, data, size, offset);
  if (takes_overwrite(file, size, offset)) return syscall(SYS_pwrite64, file, data, size, offset);
  const bool torn = plan && (plan->fault == Fault::FullDisk || plan->fault == Fault::Kill) &&
                    plan->steps_made + 1 == plan->step;
  if (torn && size > 1) {
    const ssize_t written = syscall(SYS_pwrite64, file, data, size / 2, offset);
    succeeds(Step::Write);
    return written;
  }
  return succeeds(Step::Write) ? syscall(SYS_pwrite64, file, data, size, offset) : -1;
}

int open_file(const char* path, int flags, va_list rest) {
  const bool may_create = (flags & O_CREAT) != 0;
  if (may_create && access(path, F_OK) != 0 && !succeeds(Step::NewName)) return -1;
  const mode_t mode = may_create ? va_arg(rest, mode_t) : 0;
  return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

int resize(int file, off_t size) {
  note_resize(file, size);
  return succeeds(Step::Freeing) ? static_cast<int>(syscall(SYS_ftruncate, file, size)) : -1;
}

}  // namespace

FaultyDisk::FaultyDisk(Fault fault, int step, Steps counted) { plan = Plan{fault, step, counted}; }

FaultyDisk::~FaultyDisk() { plan.reset(); }

int FaultyDisk::steps_made() const { return plan->steps_made; }

// These take the place of the C library's in the whole test program.
#pragma GCC visibility push(default)
extern "C" {

ssize_t pwrite(int file, const void* data, size_t size, off_t offset) {
  return write_at(file, data, size, offset);
}

ssize_t pwrite64(int file, const void* data, size_t size, off64_t offset) {
  return write_at(file, data, size, offset);
}

int open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const int file = open_file(path, flags, rest);
  va_end(rest);
  return file;
}

[[gnu::alias("open")]] int open64(const char* path, int flags, ...);

int ftruncate(int file, off_t size) noexcept { return resize(file, size); }

int ftruncate64(int file, off64_t size) noexcept { return resize(file, size); }

int rename(const char* from, const char* to) noexcept {
  if (!succeeds(Step::NewName)) return -1;
  return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

int unlink(const char* path) noexcept {
  if (access(path, F_OK) != 0 || !succeeds(Step::Freeing)) return -1;
  return unlinkat(AT_FDCWD, path, 0);
}

}  // extern "C"
#pragma GCC visibility pop

}  // namespace radida::test
