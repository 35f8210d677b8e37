// The DLL's entry point and its resources.
#include "platform/module.h"

#include "platform/windows/api.h"

namespace {

/// Set once, before any export can be called. In a program that has the layers linked into it, it
/// stays null, which stands for that program.
HMODULE this_module = nullptr;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) this_module = module;
  return TRUE;
}

namespace radida::platform {

ByteView module_resource(ResourceId id) {
  const HRSRC resource =
      FindResourceW(this_module, MAKEINTRESOURCEW(id.name), MAKEINTRESOURCEW(id.type));
  const HGLOBAL loaded = resource == nullptr ? nullptr : LoadResource(this_module, resource);
  if (loaded == nullptr) return {};
  return {static_cast<const std::byte*>(LockResource(loaded)),
          SizeofResource(this_module, resource)};
}

}  // namespace radida::platform
