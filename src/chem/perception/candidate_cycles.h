// The atoms and bonds that could be part of an aromatic ring.
#pragma once

#include <vector>

#include "chem/perception/ring_system.h"

namespace radida::chem {

/// Candidate or None for each atom of a table in Kekule form. An atom that would lend a lone pair,
/// as in furan or pyrrole, is no candidate.
std::vector<RingClass> classify_aromatic_candidates(const AtomTable& table);

/// Marks the cycles of candidates, and the six-membered rings of alternating boron and nitrogen.
void find_candidate_cycles(RingSystem& system);

}  // namespace radida::chem
