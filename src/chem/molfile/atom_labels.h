// Which atoms of a molfile are labelled in its drawing, and with how many hydrogens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chem/molfile/parsed_molfile.h"

namespace radida::chem {

/// By atom. Nothing for a carbon whose bonds say all that there is to say.
///
/// An unbonded carbon is the bare atom "C", and an unbonded ion or radical has only the hydrogens
/// that its valence field states. Methane is drawn by an alias "CH4", or with its hydrogen atoms.
std::vector<std::optional<std::string>> atom_labels(const ParsedMolfile& molfile);

}  // namespace radida::chem
