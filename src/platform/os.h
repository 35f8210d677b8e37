// The one seam to the operating system, implemented once per system in a folder beside this file.
// It is private to platform/. Paths here are native: exact, and with the system's separator.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "platform/file.h"
#include "platform/path.h"

namespace radida::platform::os {

using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

std::string native_path(std::string_view path);
/// The path with the system's separators, spelt as given.
std::string exact_path(std::string_view path);
/// How the folders spell a path that names nothing as given; nothing where they spell it so, or
/// where the system finds names without regard to case.
std::optional<std::string> stored_spelling(const std::string& exact);

/// Runs `lookup` on the path as given, and again as the folders spell it should that find nothing.
/// A name that exists as given so costs no search for its spelling.
template <typename Lookup>
bool look_up(std::string_view path, Lookup lookup) {
  const std::string exact = exact_path(path);
  if (lookup(exact)) return true;
  const std::optional<std::string> spelt = stored_spelling(exact);
  return spelt && lookup(*spelt);
}
/// The names of the entries of a folder; nothing where it cannot be listed, or where the system
/// finds names without regard to case and so needs no listing.
std::optional<std::vector<std::string>> folder_names(const std::string& folder);
/// What platform::host_file_path() gives.
std::string host_path(std::string_view path);
/// Absolute, and in UTF-8 on a system that has an encoding for names.
std::string absolute_path(const std::string& path);
std::optional<std::string> short_path(const std::string& path);

enum class EntryKind : std::uint8_t { None, File, Folder };
EntryKind entry_kind(const std::string& path);
std::optional<FileIdentity> identity(const std::string& path);
bool is_writable(const std::string& path);
/// Whether the file system that holds the file is reached over a network, or is not known for a
/// local one; nothing where there is no such file or the system cannot tell.
std::optional<bool> is_remote(const std::string& path);
bool make_folder(const std::string& path);
bool remove_file(const std::string& path);
bool rename_file(const std::string& from, const std::string& to);

/// An open file, and its size then where opening it told that at no extra cost.
struct Opening {
  Handle handle = kNoHandle;
  std::optional<std::uint64_t> size;
};
Opening open(const std::string& path, OpenMode mode);
bool close(Handle file);
std::optional<std::uint64_t> size(Handle file);
bool resize(Handle file, std::uint64_t size);
bool sync(Handle file);
/// Makes the creations, renamings and removals of files in the folder permanent.
bool sync_folder(const std::string& path);
/// These two may transfer fewer bytes than asked for. Nothing means an error.
std::optional<std::size_t> read_at(Handle file, std::uint64_t offset, std::span<std::byte> out);
std::optional<std::size_t> write_at(Handle file, std::uint64_t offset, ByteView bytes);

/// A read-only view that follows later writes to the file. Empty on failure.
ByteView map(Handle file, std::size_t size);
void unmap(ByteView view);

enum class LockAttempt : std::uint8_t { Taken, Held, Unsupported };
/// An exclusive hold among handles and processes, which ends with the handle or the process. It
/// keeps nobody from reading or writing the file. Held: another handle has it.
LockAttempt try_lock(Handle file);
/// Whether the path still leads to the open file, and not to one that was put in its place or to
/// none. True where the system cannot tell.
bool is_file_at(Handle file, const std::string& path);
void unlock(Handle file);
void pause(std::chrono::milliseconds time);
/// A monotonic time, read where the system keeps it at each tick of its timer.
std::chrono::milliseconds coarse_time();

std::string_view line_end();
std::tm local_time();

}  // namespace radida::platform::os
