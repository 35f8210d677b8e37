// Which bonds are drawn aromatic: those of aromatic six-membered rings, and no others.
#pragma once

#include <optional>
#include <vector>

#include "chem/structure/atom_table.h"

namespace radida::chem {

/// Takes a table in Kekule form, and gives the centres of the rings that it made aromatic. Nothing,
/// with the table unchanged, when what is fused to them cannot be left in a Kekule form.
std::optional<std::vector<Point>> assign_aromatic_bonds(AtomTable& table);

}  // namespace radida::chem
