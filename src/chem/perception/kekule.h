// Turning aromatic bonds into single and double ones, so that each of their atoms has one double.
#pragma once

#include "chem/structure/atom_table.h"

namespace radida::chem {

/// False when the search finds no such form; the bond orders are then of no use.
bool kekulize_aromatic_bonds(AtomTable& table);

/// The same for the aromatic bonds of `component` alone, which is fused to rings that stay
/// aromatic. Its bonds to their atoms, `aromatic_rings`, become single.
bool check_fused_components(AtomTable& table, const AtomSet& component,
                            const AtomSet& aromatic_rings);

}  // namespace radida::chem
