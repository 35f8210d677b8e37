// The molecular formula of a drawing.
#pragma once

#include <span>

#include "chem/structure/atom_table.h"

namespace radida::chem {

/// In Hill order, with "?" for atoms that are no element. Gives the number of symbols and counts
/// that did not fit; unless that is 0 the buffer is left empty. An empty span asks for nothing.
int write_structure_formula(std::span<char> buffer, const AtomTable& table);

}  // namespace radida::chem
