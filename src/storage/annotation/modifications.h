// The vocabulary of peptide modifications: names such as "Oxidation" and their codes.
//
// A code is 'u' and a Unimod accession, 'n' and a number of our own, or "v#" and the number of an
// unidentified modification, whose name is "Unknown_#" and that number. Case does not matter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace radida {

std::optional<std::string> mod_name_to_code(std::string_view name);

/// A code may have several names; this is the preferred one.
std::optional<std::string> mod_code_to_name(std::string_view code);

}  // namespace radida
