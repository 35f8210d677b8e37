// Paths as hosts write them.
#include "platform/path.h"

#include "platform/os.h"

namespace radida::platform {

std::string with_separator(std::string_view folder) {
  std::string text(folder);
  // The separator is a backslash on every system; exact_path() turns it into a slash on POSIX.
  if (!text.empty() && !is_separator(text.back())) text += '\\';
  return text;
}

std::string join_path(std::string_view folder, std::string_view name) {
  return with_separator(folder).append(name);
}

std::string_view file_name_of(std::string_view path) { return path.substr(folder_of(path).size()); }

std::string_view folder_of(std::string_view path) {
  // Without a separator the search gives npos, and adding 1 wraps it to 0, so the folder is empty
  // and file_name_of() returns the whole path.
  return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string system_path(std::string_view path) { return os::absolute_path(os::native_path(path)); }

std::string host_file_path(std::string_view path) { return os::host_path(path); }

std::optional<std::string> short_path(std::string_view path) {
  return os::short_path(os::native_path(path));
}

std::optional<FileIdentity> file_identity(std::string_view path) {
  std::optional<FileIdentity> identity;
  os::look_up(path, [&](const std::string& native) {
    // This may run twice, first for the spelling given and then for the stored one; the later
    // result stands.
    identity = os::identity(native);
    return identity.has_value();
  });
  return identity;
}

bool is_same_file(std::string_view a, std::string_view b) {
  const std::optional<FileIdentity> identity = file_identity(a);
  // The first test matters: two missing files both give nothing, which would compare equal.
  return identity && identity == file_identity(b);
}

bool file_exists(std::string_view path) {
  return os::look_up(path, [](const std::string& native) {
    // A folder does not count as a find, so the search by other spellings still follows.
    return os::entry_kind(native) == os::EntryKind::File;
  });
}

bool folder_exists(std::string_view path) {
  return os::look_up(path, [](const std::string& native) {
    return os::entry_kind(native) == os::EntryKind::Folder;
  });
}

bool is_writable_folder(std::string_view path) {
  // The folder test comes first because a writable file would pass the second one as well.
  return folder_exists(path) && os::is_writable(os::native_path(path));
}

bool is_on_network_share(std::string_view path) {
  std::optional<bool> remote;
  os::look_up(path, [&](const std::string& native) {
    remote = os::is_remote(native);
    // Tells whether there was an answer, not what it was: a local file gives false in `remote`,
    // and that must end the search too.
    return remote.has_value();
  });
  return remote.value_or(true);
}

bool make_folder(std::string_view path) {
  // Creation fails when the folder is already there, even if another process made it a moment ago;
  // the second test turns that into success.
  return os::make_folder(os::native_path(path)) || folder_exists(path);
}

bool remove_file(std::string_view path) { return os::remove_file(os::native_path(path)); }

bool sync_file(std::string_view path) {
  std::optional<File> file = File::open(path, OpenMode::Update);
  return file && file->sync();
}

bool sync_folder(std::string_view path) { return os::sync_folder(os::native_path(path)); }

bool rename_file(std::string_view from, std::string_view to) {
  // The target is respelt too, so where case matters, renaming to "A.TXT" replaces an existing
  // "a.txt" instead of adding a second file beside it.
  return os::rename_file(os::native_path(from), os::native_path(to));
}

}  // namespace radida::platform
