// The atoms and bonds that could be part of an aromatic ring.
#include "chem/perception/candidate_cycles.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace radida::chem {
namespace {

using enum BondOrder;

// Oxygen counts only as a cation with charge +1 and no radical, sulfur also as a neutral doublet
// radical. Boron is absent, so rings with it get in only through find_boron_nitrogen_rings.
bool is_aromatic_element(const Atom& atom) {
  constexpr std::array<std::string_view, 7> kInAnyState = {"C", "N", "P", "Si", "Sb", "Bi", "As"};
  const bool onium = atom.charge == 1 && atom.radical == Radical::None;
  if (atom.symbol == "O") return onium;
  if (atom.symbol == "S") return onium || (atom.charge == 0 && atom.radical == Radical::Doublet);
  return std::ranges::count(kInAnyState, atom.symbol) > 0;
}

bool is_candidate(const AtomTable& table, const Atom& atom) {
  const int singles = table.count_bonds(atom, Single);
  const int doubles = table.count_bonds(atom, Double);
  // Needs at least one single and one double bond and no other kind, so a triple or aromatic bond
  // rules the atom out. A pyridine nitrogen passes; a pyrrole nitrogen, with single bonds only,
  // does not.
  return singles > 0 && doubles > 0 && singles + doubles == std::ssize(atom.neighbours) &&
         is_aromatic_element(atom);
}

// Both searches extend the same path and mark rings in the shared RingSystem. visited_ belongs to
// find_cycles alone and lasts over all its starts, so one object has to serve the whole pass.
class CycleSearch {
 public:
  explicit CycleSearch(RingSystem& system) : system_(system) {}

  void find_boron_nitrogen_rings(std::size_t start) {
    const std::size_t degree = system_.neighbours(start).size();
    // Takes only atoms with two or three neighbours that no marked ring contains yet. Their class
    // may be None, as it is for every boron.
    if (system_.classes[start] >= RingClass::InCycle || degree < 2 || degree > 3) return;
    const Path::Step step(path_, start);
    for (const Neighbour next : system_.neighbours(start)) {
      const BondOrder order = system_.table.order(next);
      if (is_boron_nitrogen(start, next) && !system_.cycle_bonds[next.bond] && order <= Double) {
        // The first bond may be single or double; from there on each bond must be the opposite of
        // the one before it.
        follow_boron_nitrogen(next.atom, alternate(order));
      }
    }
  }

  void find_cycles(std::size_t start) {
    if (system_.classes[start] != RingClass::Candidate || visited_[start]) return;
    visited_.set(start);
    const Path::Step step(path_, start);
    for (const Neighbour next : system_.neighbours(start)) {
      if (may_follow(next) && !system_.cycle_bonds[next.bond]) follow_candidates(next.atom, 0);
    }
  }

 private:
  bool is_boron_nitrogen(std::size_t atom, Neighbour neighbour) const {
    // Putting the two symbols in order lets one comparison cover both B-N and N-B.
    const auto [low, high] =
        std::minmax(system_.table.atoms[atom].symbol, system_.table.atoms[neighbour.atom].symbol);
    return low == "B" && high == "N";
  }

  void follow_boron_nitrogen(std::size_t atom, BondOrder wanted) {
    // Paths end at six atoms, and only a closure that makes a ring of exactly six is marked. This
    // also bounds the recursion, which has no visited set.
    if (path_.size() == kSixRing) return;
    const Path::Step step(path_, atom);
    for (const Neighbour next : system_.neighbours(atom)) {
      if (!is_boron_nitrogen(atom, next) || system_.table.order(next) != wanted) continue;
      if (!path_.contains(next.atom)) {
        follow_boron_nitrogen(next.atom, alternate(wanted));
      } else if (path_.closes_six_ring(next.atom)) {
        mark_candidate_ring(path_.ring_through(next.atom));
      }
    }
  }

  bool may_follow(Neighbour next) const {
    // Atoms of class None block the way. Boron and nitrogen atoms in a marked ring are InCycle by
    // now, so cycles may pass through them although they were no candidates.
    return system_.classes[next.atom] != RingClass::None && system_.table.order(next) != Triple;
  }

  /// `known_bonds` counts those on the path that were in a cycle when it took them.
  void follow_candidates(std::size_t atom, std::size_t known_bonds) {
    // An atom is entered once over all starts, so the work grows with the number of atoms and
    // bonds and not with the number of possible paths.
    if (visited_[atom]) return;
    visited_.set(atom);
    const Path::Step step(path_, atom);
    for (const Neighbour next : system_.neighbours(atom)) {
      if (next.atom == path_.previous() || !may_follow(next)) continue;
      const std::size_t known = known_bonds + (system_.cycle_bonds[next.bond] ? 1 : 0);
      if (!path_.contains(next.atom)) {
        follow_candidates(next.atom, known);
      } else if (const Ring ring = path_.ring_through(next.atom); known < ring.size()) {
        mark_candidate_ring(ring);
      }
    }
  }

  void mark_candidate_ring(Ring ring) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      // Sets the class outright, whatever it was. This lowers nothing, since the higher classes
      // are given only later, by find_aromatic_rings.
      system_.classes[ring[i]] = RingClass::InCycle;
      system_.cycle_bonds.set(system_.ring_bond(ring, i));
    }
  }

  RingSystem& system_;
  Path path_;
  AtomSet visited_;
};

}  // namespace

// Judges each atom by its own bonds and element, without regard to rings. The result runs parallel
// to table.atoms, so an atom index serves for both.
std::vector<RingClass> classify_aromatic_candidates(const AtomTable& table) {
  std::vector<RingClass> classes;
  classes.reserve(table.atoms.size());
  for (const Atom& atom : table.atoms) {
    classes.push_back(is_candidate(table, atom) ? RingClass::Candidate : RingClass::None);
  }
  return classes;
}

void find_candidate_cycles(RingSystem& system) {
  CycleSearch search(system);
  const std::size_t atoms = system.classes.size();
  // Has to finish before the second loop, which can go through a boron atom only once its ring has
  // been marked.
  for (std::size_t atom = 0; atom < atoms; ++atom) search.find_boron_nitrogen_rings(atom);
  for (std::size_t atom = 0; atom < atoms; ++atom) search.find_cycles(atom);
}

}  // namespace radida::chem
