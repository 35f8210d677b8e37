// Which bonds are drawn aromatic: those of aromatic six-membered rings, and no others.
#include "chem/perception/aromaticity.h"

#include <utility>

#include "chem/perception/aromatic_rings.h"
#include "chem/perception/candidate_cycles.h"
#include "chem/perception/kekule.h"

namespace radida::chem {
namespace {

/// Connected aromatic atoms that are in no six-membered ring.
struct Component {
  AtomSet atoms;
  /// One of its double bonds led into a six-membered ring, so its old form is no longer complete.
  bool linked = false;
};

void collect_component(const RingSystem& system, const AtomTable& kekule, std::size_t atom,
                       Component& component) {
  component.atoms.set(atom);
  for (const Neighbour next : system.neighbours(atom)) {
    const BondOrder order = kekule.order(next);
    if (order == BondOrder::Triple) continue;
    if (system.classes[next.atom] == RingClass::InAromaticSixRing) {
      component.linked = component.linked || order != BondOrder::Single;
    } else if (system.classes[next.atom] == RingClass::Aromatic && !component.atoms[next.atom]) {
      collect_component(system, kekule, next.atom, component);
    }
  }
}

void revert_component(RingSystem& system, const AtomTable& kekule, const AtomSet& atoms) {
  for (std::size_t atom = 0; atom < system.classes.size(); ++atom) {
    if (!atoms[atom]) continue;
    system.classes[atom] = RingClass::None;
    for (const Neighbour next : system.neighbours(atom)) {
      system.table.order(next) = kekule.order(next);
    }
  }
}

/// Gives the atoms of the linked components, which need a new Kekule form.
AtomSet revert_unlinked_components(RingSystem& system, const AtomTable& kekule) {
  AtomSet retained;
  for (std::size_t atom = 0; atom < system.classes.size(); ++atom) {
    if (system.classes[atom] != RingClass::Aromatic || retained[atom]) continue;
    Component component;
    collect_component(system, kekule, atom, component);
    if (component.linked) {
      retained |= component.atoms;
    } else {
      revert_component(system, kekule, component.atoms);
    }
  }
  return retained;
}

/// Such as the two bonds between the rings of biphenylene.
void restore_single_bonds_between_rings(RingSystem& system, const AtomTable& kekule) {
  for (std::size_t bond = 0; bond < kekule.bonds.size(); ++bond) {
    if (!system.six_ring_bonds[bond] && kekule.bonds[bond].order == BondOrder::Single) {
      system.table.bonds[bond].order = BondOrder::Single;
    }
  }
}

/// Takes what is outside the six-membered rings back to a Kekule form. Where there is none, gives
/// false and leaves classes with which a new search avoids the atoms at fault.
bool settle_ring_components(RingSystem& system, const AtomTable& kekule) {
  const AtomSet retained = revert_unlinked_components(system, kekule);
  if (retained.none()) {
    restore_single_bonds_between_rings(system, kekule);
    return true;
  }

  AtomSet six_rings;
  for (std::size_t atom = 0; atom < system.classes.size(); ++atom) {
    six_rings[atom] = system.classes[atom] == RingClass::InAromaticSixRing;
  }
  if (check_fused_components(system.table, retained, six_rings)) return true;

  for (std::size_t atom = 0; atom < system.classes.size(); ++atom) {
    RingClass& ring_class = system.classes[atom];
    ring_class = retained[atom] ? RingClass::None : std::min(ring_class, RingClass::Candidate);
  }
  return false;
}

}  // namespace

std::optional<std::vector<Point>> assign_aromatic_bonds(AtomTable& table, StepBudget budget) {
  constexpr int kAttempts = 2;
  std::vector<RingClass> classes = classify_aromatic_candidates(table);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    RingSystem system{table, classes};
    find_candidate_cycles(system);
    if (!find_aromatic_rings(system, budget)) break;
    if (settle_ring_components(system, table)) {
      table = std::move(system.table);
      return std::move(system.centres);
    }
    classes = system.classes;
  }
  return std::nullopt;
}

}  // namespace radida::chem
