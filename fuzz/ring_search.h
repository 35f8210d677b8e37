// Keeps the fuzzer from waiting on ring searches that end only with their budget.
#pragma once

#include <optional>

#include "chem/perception/aromatic_rings.h"
#include "chem/perception/candidate_cycles.h"
#include "chem/perception/kekule.h"
#include "chem/structure/record.h"

namespace radida::fuzz {

/// Runs the search with a small budget. The usual one lasts a second or two, but a minute under
/// the fuzzer's instrumentation, where it would pass for a hang.
inline bool has_long_ring_search(const StructureRecord& structure) {
  using namespace chem;
  if (is_glycan(structure)) return false;
  std::optional<AtomTable> table = structure_to_atoms(structure);
  if (!table || !kekulize_aromatic_bonds(*table)) return false;
  RingSystem system{*table, classify_aromatic_candidates(*table)};
  find_candidate_cycles(system);
  StepBudget budget(50'000);
  return !find_aromatic_rings(system, budget);
}

}  // namespace radida::fuzz
