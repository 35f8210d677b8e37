// The InChI library is the host's to ship, and is looked for when it is first needed.
#include "chem/inchi/binding.h"

#include "platform/windows/host_library.h"

namespace radida::chem {

std::optional<InchiBinding> inchi_binding() {
  static const platform::HostLibrary library("libinchi.dll");
  const InchiBinding binding{library.find<decltype(GetStdINCHI)>("GetStdINCHI"),
                             library.find<decltype(FreeStdINCHI)>("FreeStdINCHI"),
                             library.find<decltype(GetINCHIKeyFromINCHI)>("GetINCHIKeyFromINCHI"),
                             '/'};
  if (!binding.make_inchi || !binding.free_inchi || !binding.make_key) return std::nullopt;
  return binding;
}

}  // namespace radida::chem
