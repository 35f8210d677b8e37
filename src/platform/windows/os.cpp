// The operating-system seam on Windows.
#include "platform/os.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/windows/api.h"

namespace radida::platform::os {
namespace {

/// As on POSIX, an open file keeps nobody from reading, writing, moving or removing it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE native(Handle file) { return reinterpret_cast<HANDLE>(file); }

Handle create_file(const std::wstring& path, DWORD access, DWORD sharing, DWORD disposition,
                   DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  // INVALID_HANDLE_VALUE is kNoHandle.
  return reinterpret_cast<Handle>(
      CreateFileW(path.c_str(), access, sharing, nullptr, disposition, flags, nullptr));
}

Handle open_file_or_folder(const std::string& path, DWORD access) {
  return create_file(wide(path), access, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
}

std::string narrow(std::wstring_view text, UINT code_page) {
  constexpr std::size_t kMaxBytesPerUnit = 3;
  std::string converted(kMaxBytesPerUnit * text.size(), '\0');
  converted.resize(WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()),
                                       converted.data(), static_cast<int>(converted.size()),
                                       nullptr, nullptr));
  return converted;
}

std::uint64_t joined(DWORD high, DWORD low) { return std::uint64_t{high} << 32 | low; }

std::uint64_t hash_of_full_path(const std::string& path) {
  const std::wstring name = wide(path);
  std::wstring full(GetFullPathNameW(name.c_str(), 0, nullptr, nullptr), L'\0');
  const auto size = static_cast<DWORD>(full.size());
  full.resize(GetFullPathNameW(name.c_str(), size, full.data(), nullptr));
  std::ranges::transform(full, full.begin(), [](wchar_t unit) {
    return unit >= L'a' && unit <= L'z' ? static_cast<wchar_t>(unit - L'a' + L'A') : unit;
  });
  return std::hash<std::wstring>{}(full);
}

OVERLAPPED position_at(std::uint64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

/// Locks keep others from the bytes that they cover, so the lock covers a byte that no file
/// reaches.
constexpr std::uint64_t kLockedByte = std::uint64_t{1} << 40;

/// Windows takes some offsets with the top bit set for orders, such as to append.
bool is_offset(std::uint64_t offset) { return std::in_range<LONGLONG>(offset); }

DWORD transfer_size(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<std::int32_t>::max()));
}

DWORD disposition_of(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read:
    case OpenMode::Update:
      return OPEN_EXISTING;
    case OpenMode::UpdateOrCreate:
      return OPEN_ALWAYS;
    case OpenMode::Create:
      return CREATE_ALWAYS;
  }
  return OPEN_EXISTING;
}

bool is_open_anywhere(const std::wstring& path) {
  const Handle file = create_file(path, DELETE, 0, OPEN_EXISTING);
  if (file == kNoHandle) return GetLastError() == ERROR_SHARING_VIOLATION;
  close(file);
  return false;
}

bool move_file(const std::wstring& from, const std::wstring& to, DWORD flags = 0) {
  return MoveFileExW(from.c_str(), to.c_str(), flags) != 0;
}

/// An open file cannot be replaced, and when it is removed it may keep its name until it is closed.
/// But it can be moved. Gives its new name; nothing when it is not open or has to stay.
std::optional<std::wstring> move_aside_if_open(const std::wstring& path) {
  constexpr int kNames = 100;
  for (int i = 0; i < kNames && is_open_anywhere(path); ++i) {
    std::wstring aside = path + L"-old" + std::to_wstring(i);
    if (move_file(path, aside)) return aside;
    if (GetLastError() == ERROR_SHARING_VIOLATION) break;
  }
  return std::nullopt;
}

std::optional<std::wstring> full_path_of(const std::wstring& given) {
  return queried_path([&](wchar_t* buffer, DWORD size) {
    return GetFullPathNameW(given.c_str(), size, buffer, nullptr);
  });
}

}  // namespace

std::string native_path(std::string_view path) {
  std::string native(path);
  std::ranges::replace(native, '/', '\\');
  return native;
}

std::string exact_path(std::string_view path) { return native_path(path); }

std::optional<std::string> stored_spelling(const std::string& /*exact*/) { return std::nullopt; }

std::optional<std::vector<std::string>> folder_names(const std::string& /*folder*/) {
  return std::nullopt;
}

// Hosts read the form that they gave, slashes and all.
std::string host_path(std::string_view path) { return std::string(path); }

std::string absolute_path(const std::string& path) {
  const std::wstring given = wide(path);
  return narrow(full_path_of(given).value_or(given), CP_UTF8);
}

std::optional<std::string> short_path(const std::string& path) {
  const auto found = queried_path([&](wchar_t* buffer, DWORD size) {
    return GetShortPathNameW(wide(path).c_str(), buffer, size);
  });
  if (!found) return std::nullopt;
  return narrow(*found, CP_ACP);
}

EntryKind entry_kind(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::None;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder : EntryKind::File;
}

std::optional<FileIdentity> identity(const std::string& path) {
  const Handle file = open_file_or_folder(path, FILE_READ_ATTRIBUTES);
  if (file == kNoHandle) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION facts{};
  const bool known = GetFileInformationByHandle(native(file), &facts) != 0;
  close(file);
  if (!known) return std::nullopt;
  const std::uint64_t index = joined(facts.nFileIndexHigh, facts.nFileIndexLow);
  // Some network drives number no files, and give one of these for all.
  const bool numbered = index != 0 && index != std::numeric_limits<std::uint64_t>::max();
  return FileIdentity{facts.dwVolumeSerialNumber, numbered ? index : hash_of_full_path(path)};
}

std::optional<bool> is_remote(const std::string& path) {
  // Windows takes a relative path for one on the boot volume, wherever the current folder is.
  const std::optional<std::wstring> full = full_path_of(wide(path));
  if (!full) return std::nullopt;
  // A path to a server's share, which Windows may answer with the boot volume while the server
  // cannot be reached.
  const bool local_device = full->starts_with(L"\\\\?\\") || full->starts_with(L"\\\\.\\");
  if (full->starts_with(L"\\\\?\\UNC\\") || (full->starts_with(L"\\\\") && !local_device)) {
    return true;
  }
  // A volume's path is the drive, the mount point or the share that holds the file, and so no
  // longer than the longest path.
  constexpr DWORD kLongestPath = 32768;
  std::wstring volume(kLongestPath, L'\0');
  if (GetVolumePathNameW(full->c_str(), volume.data(), kLongestPath) == 0) return std::nullopt;
  switch (GetDriveTypeW(volume.c_str())) {
    case DRIVE_REMOTE:
      return true;
    case DRIVE_UNKNOWN:
    case DRIVE_NO_ROOT_DIR:
      return std::nullopt;
    default:
      return false;
  }
}

bool is_writable(const std::string& path) {
  // For a folder this is the right to add files. Its read-only attribute means something else.
  const Handle file = open_file_or_folder(path, FILE_WRITE_DATA);
  return file != kNoHandle && close(file);
}

bool make_folder(const std::string& path) {
  return CreateDirectoryW(wide(path).c_str(), nullptr) != 0;
}

bool remove_file(const std::string& path) {
  const std::wstring name = wide(path);
  const std::optional<std::wstring> aside = move_aside_if_open(name);
  if (DeleteFileW(aside.value_or(name).c_str()) != 0) return true;
  if (aside) move_file(*aside, name);
  return false;
}

bool rename_file(const std::string& from, const std::string& to) {
  const std::wstring source = wide(from);
  const std::wstring target = wide(to);
  if (move_file(source, target, MOVEFILE_REPLACE_EXISTING)) return true;

  const std::optional<std::wstring> aside = move_aside_if_open(target);
  if (!aside) return false;
  if (!move_file(source, target)) {
    move_file(*aside, target);
    return false;
  }
  DeleteFileW(aside->c_str());
  return true;
}

Opening open(const std::string& path, OpenMode mode) {
  const DWORD access = mode == OpenMode::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  return {create_file(wide(path), access, kShareAll, disposition_of(mode)), std::nullopt};
}

bool close(Handle file) { return CloseHandle(native(file)) != 0; }

std::optional<std::uint64_t> size(Handle file) {
  LARGE_INTEGER size{};
  if (GetFileSizeEx(native(file), &size) == 0) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

bool resize(Handle file, std::uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  return SetFileInformationByHandle(native(file), FileEndOfFileInfo, &end, sizeof end) != 0;
}

bool sync(Handle file) { return FlushFileBuffers(native(file)) != 0; }

// NTFS logs its names itself.
bool sync_folder(const std::string& /*path*/) { return true; }

std::optional<std::size_t> read_at(Handle file, std::uint64_t offset, std::span<std::byte> out) {
  if (!is_offset(offset)) return std::nullopt;
  OVERLAPPED position = position_at(offset);
  DWORD count = 0;
  if (ReadFile(native(file), out.data(), transfer_size(out.size()), &count, &position) == 0 &&
      GetLastError() != ERROR_HANDLE_EOF) {
    return std::nullopt;
  }
  return count;
}

std::optional<std::size_t> write_at(Handle file, std::uint64_t offset, ByteView bytes) {
  if (!is_offset(offset)) return std::nullopt;
  OVERLAPPED position = position_at(offset);
  DWORD count = 0;
  if (WriteFile(native(file), bytes.data(), transfer_size(bytes.size()), &count, &position) == 0) {
    return std::nullopt;
  }
  return count;
}

ByteView map(Handle file, std::size_t size) {
  const HANDLE mapping = CreateFileMappingW(native(file), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return {};
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
  CloseHandle(mapping);  // the view keeps it alive
  if (view == nullptr) return {};
  return {static_cast<const std::byte*>(view), size};
}

void unmap(ByteView view) { UnmapViewOfFile(view.data()); }

LockAttempt try_lock(Handle file) {
  OVERLAPPED position = position_at(kLockedByte);
  if (LockFileEx(native(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &position) != 0) {
    return LockAttempt::Taken;
  }
  return GetLastError() == ERROR_LOCK_VIOLATION ? LockAttempt::Held : LockAttempt::Unsupported;
}

bool is_file_at(Handle file, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION facts{};
  if (GetFileInformationByHandle(native(file), &facts) == 0) return true;
  const std::uint64_t index = joined(facts.nFileIndexHigh, facts.nFileIndexLow);
  if (index == 0 || index == std::numeric_limits<std::uint64_t>::max()) return true;
  const std::optional<FileIdentity> named = identity(path);
  return named && *named == FileIdentity{facts.dwVolumeSerialNumber, index};
}

void unlock(Handle file) {
  OVERLAPPED position = position_at(kLockedByte);
  UnlockFileEx(native(file), 0, 1, 0, &position);
}

void pause(std::chrono::milliseconds time) { Sleep(static_cast<DWORD>(time.count())); }

std::string_view line_end() { return "\r\n"; }

std::chrono::milliseconds coarse_time() {
  // The tick count advances with the system's timer, every 16 ms or less.
  return std::chrono::milliseconds(GetTickCount64());
}

std::tm local_time() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

}  // namespace radida::platform::os
