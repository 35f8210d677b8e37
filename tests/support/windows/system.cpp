// What tests may ask of Windows.
#include "support/system.h"

#include <windows.h>

#include <filesystem>

#include "chem/inchi/binding.h"

namespace radida::test {

// Reports what the system offers: InChI keys need a library that loads, while a full disk cannot
// be arranged here, so its action never runs.
bool has_inchi() {
  if (chem::inchi_binding()) return true;
  std::wstring program(MAX_PATH, L'\0');
  // The call returns the length without the terminator, so this cuts off the padding.
  program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
  const std::filesystem::path beside =
      std::filesystem::path(program).replace_filename("libinchi.dll");
  if (std::filesystem::exists(beside)) ADD_FAILURE() << beside.string() << " does not load";
  return false;
}

bool with_full_disk(std::uint64_t /*size*/, const std::function<void()>& /*action*/) {
  return false;
}

}  // namespace radida::test
