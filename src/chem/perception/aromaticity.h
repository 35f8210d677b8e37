// Which bonds are drawn aromatic: those of aromatic six-membered rings, and no others.
#pragma once

#include <optional>
#include <vector>

#include "chem/perception/step_budget.h"
#include "chem/structure/atom_table.h"

namespace radida::chem {

/// Takes a table in Kekule form, and gives the centres of the rings that it made aromatic. Nothing,
/// with the table unchanged, when what is fused to them cannot be left in a Kekule form, or the
/// search uses up its budget.
std::optional<std::vector<Point>> assign_aromatic_bonds(AtomTable& table,
                                                        StepBudget budget = StepBudget());

}  // namespace radida::chem
