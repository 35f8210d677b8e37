// Libraries as a host lists them: one folder under a root for each, which may be an alias.
#include "maintenance/files/placement.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

#include "base/text.h"
#include "maintenance/files/file_set.h"
#include "platform/path.h"
#include "platform/text_file.h"
#include "storage/library/set/file_kind.h"
#include "storage/library/set/library_type.h"

namespace radida::maintenance {
namespace {

using platform::join_path;
using platform::with_separator;

std::string_view without_separator(std::string_view folder) {
  if (!folder.empty() && platform::is_separator(folder.back())) folder.remove_suffix(1);
  return folder;
}

/// Creates every missing level up to the last separator.
bool make_directory_path(std::string_view path) {
  for (std::size_t end = 1; end <= path.size(); ++end) {
    const std::string_view level = path.substr(0, end);
    // Not all that comes before the first folder is one: a drive, or the name of a server.
    if (platform::is_separator(level.back()) && !platform::folder_exists(level)) {
      platform::make_folder(without_separator(level));
    }
  }
  return platform::folder_exists(path);
}

/// Neither file is needed to use the library, so failing to write them is no error.
void write_root_entry(std::string_view entry, const std::string& folder, std::string_view name) {
  const std::string alias = join_path(entry, upper_case(kAliasFileName));
  if (platform::is_same_file(entry, folder)) {
    platform::remove_file(alias);
  } else {
    std::ignore = platform::write_file(alias, folder + '\n');
  }

  constexpr std::size_t kSignatureSize = 63;
  std::string signature(kSignatureSize, '\0');
  std::ranges::transform(name.substr(0, kSignatureSize), signature.begin(),
                         [](char c) { return static_cast<char>(~c); });
  std::ignore = platform::write_file(join_path(entry, "LIBSIGN.MSD"), signature);
}

}  // namespace

Status create_library_under_root(isam::Instance& isam, std::string_view root,
                                 std::string_view library) {
  library = without_separator(library);
  const std::string_view name = platform::file_name_of(library);
  if (root.empty() || name.empty() || !platform::is_writable_folder(root))
    return Status::BadArgument;

  std::string entry = with_separator(join_path(root, name));
  const std::string folder = name == library ? entry : with_separator(library);
  if (name == library || platform::is_same_file(root, platform::folder_of(library))) {
    entry = folder;
  } else if (!platform::is_writable_folder(entry) &&
             (platform::folder_exists(entry) || !platform::make_folder(without_separator(entry)))) {
    // An entry that cannot take the alias would leave the library out of the host's list.
    return Status::Failed;
  }
  if (!make_directory_path(folder)) return Status::FolderNotCreated;
  if (holds_user_library(isam, folder)) return Status::LibraryExists;

  // The new library is made even when old structures stay; only its own files count.
  std::ignore = delete_user_structure_files(isam, folder);
  if (create_empty_user_library(isam, folder) != Status::Ok) return Status::LibraryNotCreated;
  write_root_entry(entry, folder, name);
  // No set of open libraries knows of this one, so no close would put it on the disk.
  std::ignore = sync_user_library(isam, folder);
  return Status::Ok;
}

Result<std::uint32_t> count_library_entries(isam::Instance& isam, std::string_view folder) {
  std::optional<std::string> target(folder);
  if (const std::string alias = join_path(folder, kAliasFileName); platform::file_exists(alias)) {
    target = read_alias(alias);
  }
  if (folder.empty() || !target || std::ranges::all_of(*target, platform::is_separator)) {
    return Status::BadArgument;
  }
  for (const auto kind : {LibraryKind::Main, LibraryKind::CasLinked, LibraryKind::User}) {
    auto ids = isam.open(join_path(*target, file_name(FileKind::IdIndex, kind)));
    if (ids.error() == isam::Error::Absent) continue;
    if (!ids || !ids->size()) return Status::LibraryUnusable;
    return *ids->size();
  }
  return Status::BadArgument;
}

}  // namespace radida::maintenance
