// The cycles of candidates that alternate around 4n + 2 atoms.
#include "chem/perception/aromatic_rings.h"

#include <algorithm>
#include <cmath>

namespace radida::chem {
namespace {

constexpr std::size_t kEightRing = 8;

/// As in pentalene: one bond across the ring, and no three-membered ring made by it.
bool eight_ring_has_one_chord(const AtomTable& table, Ring ring) {
  int chords = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    // Looks at each pair once. Neighbours in the ring are 1 or 7 places apart and are left out; 2
    // or 6 apart means that a bond would cut off a three-membered ring. In pentalene the one chord
    // joins atoms 4 apart and leaves two rings of five.
    for (std::size_t apart = 2; apart < kEightRing - 1 && i + apart < ring.size(); ++apart) {
      if (!table.bond_between(ring[i], ring[i + apart])) continue;
      if (apart == 2 || apart == kEightRing - 2) return false;
      ++chords;
    }
  }
  return chords == 1;
}

// The mean is rounded to whole units with std::round, which takes halves away from zero.
Point centre_of(const AtomTable& table, Ring ring) {
  double x = 0.0;
  double y = 0.0;
  for (const std::size_t atom : ring) {
    x += table.atoms[atom].position.x;
    y += table.atoms[atom].position.y;
  }
  const auto mean = [&](double sum) {
    return static_cast<std::int32_t>(std::round(sum / static_cast<double>(ring.size())));
  };
  return {mean(x), mean(y)};
}

// A depth-first search with one path shared by all the recursive calls. Each call holds a
// Path::Step for as long as its atom is on the path. Marked rings change the bond orders in the
// table at once, so what is found affects the rest of the same sweep.
class RingSearch {
 public:
  RingSearch(RingSystem& system, StepBudget& budget) : system_(system), budget_(budget) {}

  bool run() {
    // A ring that is found lets paths through its bonds in either order, so more may follow.
    sweep_until_stable(&RingSearch::find_alternating_rings);
    // Runs second because it follows only bonds that the first search has made aromatic.
    sweep_until_stable(&RingSearch::find_six_rings);
    return !budget_.exhausted();
  }

 private:
  // Ends with the first sweep that marks nothing. That point is reached because both searches mark
  // a ring only when at least one of its bonds gains something: it becomes aromatic, or becomes
  // part of a six-membered ring.
  void sweep_until_stable(void (RingSearch::*search)(std::size_t)) {
    do {
      found_ring_ = false;
      for (std::size_t atom = 0; atom < system_.classes.size(); ++atom) (this->*search)(atom);
    } while (found_ring_);
  }

  bool is_aromatic(std::size_t bond) const {
    return system_.table.bonds[bond].order == BondOrder::Aromatic;
  }
  bool is_open_cycle_bond(Neighbour next) const {
    return system_.cycle_bonds[next.bond] && !is_aromatic(next.bond);
  }

  void find_alternating_rings(std::size_t atom) {
    if (system_.classes[atom] == RingClass::InCycle) {
      // Besides atoms not yet in an aromatic ring, the search starts from aromatic atoms joined by
      // a cycle bond that is not aromatic itself, since such a bond may belong to a further ring.
      // The comparisons rely on the order of the RingClass values.
      find_aromatic_ring_from(atom);
    } else if (system_.classes[atom] >= RingClass::Aromatic) {
      for (const Neighbour next : system_.neighbours(atom)) {
        if (system_.classes[next.atom] >= RingClass::Aromatic && is_open_cycle_bond(next)) {
          find_aromatic_ring_from(atom);
        }
      }
    }
  }

  /// Stops at the first new ring, which need not contain the start.
  void find_aromatic_ring_from(std::size_t start) {
    const Path::Step step(path_, start);
    for (const Neighbour next : system_.neighbours(start)) {
      if (!is_open_cycle_bond(next)) continue;
      if (follow_alternating(next.atom, alternate(system_.table.order(next)))) return;
    }
  }

  /// Each bond may close a ring, whose own bonds are then looked up among as many. An atom with up
  /// to three bonds is one step.
  std::uint64_t steps_at(std::size_t atom) const {
    // Three bonds cost 1 step, four cost 4 and five cost 9. Raising the number to at least 3 keeps
    // the unsigned subtraction from wrapping for atoms with fewer.
    const std::size_t branches = std::max<std::size_t>(system_.neighbours(atom).size(), 3) - 2;
    return branches * branches;
  }

  bool follow_alternating(std::size_t atom, BondOrder wanted) {
    if (!budget_.spend(steps_at(atom))) return false;
    const Path::Step step(path_, atom);
    for (const Neighbour next : system_.neighbours(atom)) {
      if (next.atom == path_.previous() || !system_.cycle_bonds[next.bond]) continue;
      // An aromatic bond fits as single or double, but still uses up its turn: the order wanted
      // next alternates all the same.
      if (!is_aromatic(next.bond) && system_.table.order(next) != wanted) continue;
      if (!path_.contains(next.atom)) {
        if (follow_alternating(next.atom, alternate(wanted))) return true;
      } else if (const Ring ring = path_.ring_through(next.atom); is_new_aromatic_ring(ring)) {
        mark_aromatic_ring(ring);
        return true;
      }
    }
    return false;
  }

  bool is_new_aromatic_ring(Ring ring) const {
    // Rings of 6, 10 or 14 atoms fit, those of 5 or 12 do not, and one of 8 fits only with its
    // single chord. A ring whose bonds are all aromatic already is turned down, or the sweeps
    // would find it for ever.
    const bool fits = ring.size() == kEightRing ? eight_ring_has_one_chord(system_.table, ring)
                                                : ring.size() % 4 == 2;
    if (!fits) return false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      if (!is_aromatic(system_.ring_bond(ring, i))) return true;
    }
    return false;
  }

  /// Those that came to be aromatic as parts of larger rings.
  void find_six_rings(std::size_t start) {
    const Path::Step step(path_, start);
    for (const Neighbour next : system_.neighbours(start)) {
      if (is_aromatic(next.bond) && !system_.six_ring_bonds[next.bond]) follow_aromatic(next.atom);
    }
  }

  bool follow_aromatic(std::size_t atom) {
    // At six atoms the path can only have closed or failed, so the search goes no deeper. A ring
    // closed here therefore contains the start and its first bond, which was not yet in a
    // six-membered ring.
    if (path_.size() == kSixRing || !budget_.spend()) return false;
    const Path::Step step(path_, atom);
    for (const Neighbour next : system_.neighbours(atom)) {
      if (!is_aromatic(next.bond)) continue;
      if (path_.closes_six_ring(next.atom)) {
        mark_aromatic_ring(path_.ring_through(next.atom));
        return true;
      }
      if (!path_.contains(next.atom) && follow_aromatic(next.atom)) return true;
    }
    return false;
  }

  void mark_aromatic_ring(Ring ring) {
    const bool six = ring.size() == kSixRing;
    const RingClass ring_class = six ? RingClass::InAromaticSixRing : RingClass::Aromatic;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const std::size_t bond = system_.ring_bond(ring, i);
      // Taking the larger class keeps an atom of a six-membered ring from being lowered when a
      // larger ring through it is marked later.
      system_.classes[ring[i]] = std::max(system_.classes[ring[i]], ring_class);
      system_.table.bonds[bond].order = BondOrder::Aromatic;
      if (six) system_.six_ring_bonds.set(bond);
    }
    // Neither search accepts a ring that brings nothing new, so each six-membered ring adds its
    // centre once.
    if (six) system_.centres.push_back(centre_of(system_.table, ring));
    found_ring_ = true;
  }

  RingSystem& system_;
  StepBudget& budget_;
  Path path_;
  bool found_ring_ = false;
};

}  // namespace

bool find_aromatic_rings(RingSystem& system, StepBudget& budget) {
  return RingSearch(system, budget).run();
}

}  // namespace radida::chem
