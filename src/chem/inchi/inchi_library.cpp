// The only calls into the InChI library.
#include "chem/inchi/inchi_library.h"

#include <fmt/format.h>

#include <array>
#include <string>

#include "base/scope_exit.h"
#include "base/text.h"
#include "chem/inchi/binding.h"

namespace radida::chem {

// Has the InChI library turn the atoms into an InChI and hashes that into its key, accepting
// results that come with a warning.
std::optional<InchiKey> standard_inchikey(std::span<inchi_Atom> atoms) {
  const std::optional<InchiBinding> library = inchi_binding();
  if (!library) return std::nullopt;

  std::string options = fmt::format("{0}W60 {0}AuxNone", library->option_mark);
  inchi_Input input{.atom = atoms.data(),
                    .szOptions = options.data(),
                    .num_atoms = static_cast<AT_NUM>(atoms.size())};
  inchi_Output output{};
  // Set up before the call, so that the output is freed on every return. The view of the InChI
  // points into that output and must not leave this function.
  const ScopeExit release([&] { library->free_inchi(&output); });
  const int outcome = library->make_inchi(&input, &output);
  const std::string_view inchi = text_or_empty(output.szInChI);
  if ((outcome != inchi_Ret_OKAY && outcome != inchi_Ret_WARNING) || inchi.empty()) return {};

  std::array<char, kInchiKeyLength + 1> key{};
  if (library->make_key(output.szInChI, 0, 0, key.data(), nullptr, nullptr) != INCHIKEY_OK) {
    return std::nullopt;
  }
  // The layer "/i" is present only if the structure states isotopes.
  return InchiKey{std::string(field_text(key)), contains(inchi, "/i")};
}

}  // namespace radida::chem
