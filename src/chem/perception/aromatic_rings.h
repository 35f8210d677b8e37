// The cycles of candidates that alternate around 4n + 2 atoms.
#pragma once

#include "chem/perception/ring_system.h"
#include "chem/perception/step_budget.h"

namespace radida::chem {

/// Makes their bonds aromatic, and marks the six-membered rings of those bonds. False when the
/// search was given up as too long.
bool find_aromatic_rings(RingSystem& system, StepBudget& budget);

}  // namespace radida::chem
