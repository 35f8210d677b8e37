// Paths as hosts write them. Either slash separates, and a name is found whatever its case, the
// exact spelling first.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace radida::platform {

constexpr bool is_separator(char c) { return c == '\\' || c == '/'; }

/// The folder as hosts see it: with a backslash appended unless it ends in a separator.
/// An empty folder stays empty, and so stays the current one.
std::string with_separator(std::string_view folder);

std::string join_path(std::string_view folder, std::string_view name);

/// What follows the last separator.
std::string_view file_name_of(std::string_view path);

/// Up to and including the last separator.
std::string_view folder_of(std::string_view path);

/// The absolute path under which other libraries, such as SQLite, find the file.
std::string system_path(std::string_view path);

/// A path to hand back to a host, naming the file on the system where it runs. Where backslashes
/// separate, that is the path as given.
std::string host_file_path(std::string_view path);

/// The 8.3 form of a path, on a system that has one.
std::optional<std::string> short_path(std::string_view path);

/// Equal for all names of one file.
struct FileIdentity {
  std::uint64_t volume;
  std::uint64_t index;
  auto operator<=>(const FileIdentity&) const = default;
};

std::optional<FileIdentity> file_identity(std::string_view path);
bool is_same_file(std::string_view a, std::string_view b);

bool file_exists(std::string_view path);
bool folder_exists(std::string_view path);
bool is_writable_folder(std::string_view path);

/// Whether the file may be on a file system that other machines reach over a network, whose
/// clients may hold written data back from the server until the file is synced, closed or
/// unlocked. True also where the system cannot tell, or knows the file system for no local one.
bool is_on_network_share(std::string_view path);

/// Creates one level. True when the folder is there afterwards.
bool make_folder(std::string_view path);

/// False also when there was no such file.
bool remove_file(std::string_view path);

/// Replaces `to` in one step if it exists.
bool rename_file(std::string_view from, std::string_view to);

/// Puts what was written to the file on the disk, where it survives a loss of power. False also
/// when there is no such file.
bool sync_file(std::string_view path);
/// The same for the names of the folder's files.
bool sync_folder(std::string_view path);

}  // namespace radida::platform
