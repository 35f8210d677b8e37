// Optional DLLs that a host ships beside its program.
#include "platform/windows/host_library.h"

#include "platform/windows/api.h"

namespace radida::platform {

HostLibrary::HostLibrary(std::string_view file_name) {
  const std::optional<std::wstring> program = os::queried_path(
      [](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
  if (!program) return;
  const std::wstring path = program->substr(0, program->rfind(L'\\') + 1) + os::wide(file_name);

  // A DLL for another processor would otherwise put up a message box.
  DWORD error_mode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS, &error_mode);
  module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetThreadErrorMode(error_mode, nullptr);
}

void* HostLibrary::address_of(const char* name) const {
  if (module_ == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name));
}

}  // namespace radida::platform
