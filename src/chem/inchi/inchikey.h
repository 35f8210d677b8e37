// The InChIKey of a molfile.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace radida::chem {

inline constexpr std::size_t kInchiKeyLength = 27;

struct InchiKey {
  std::string text;       ///< kInchiKeyLength characters
  bool isotopic = false;  ///< whether the InChI has an isotopic layer
};

/// The standard key. Nothing for a text that is no molfile, for a glycan, and for a structure that
/// has no InChI.
std::optional<InchiKey> molfile_to_inchikey(std::string_view molfile);

/// A molfile of one atom when the formula is that of a noble gas; nothing for any other.
std::optional<std::string> noble_gas_molfile(std::string_view formula);

}  // namespace radida::chem
