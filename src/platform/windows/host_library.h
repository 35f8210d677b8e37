// Optional DLLs that a host ships beside its program.
#pragma once

#include <string_view>

namespace radida::platform {

/// A DLL in the folder of the host's program. No other folder is searched, so that nobody can plant
/// one in a folder of data. It stays loaded, since a DLL must not free another while it is
/// unloaded.
class HostLibrary {
 public:
  explicit HostLibrary(std::string_view file_name);

  /// Null when the DLL or the function is missing.
  template <typename Function>
  Function* find(const char* name) const {
    return reinterpret_cast<Function*>(address_of(name));
  }

 private:
  void* address_of(const char* name) const;

  void* module_ = nullptr;
};

}  // namespace radida::platform
