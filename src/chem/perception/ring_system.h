// What the searches for aromatic rings know of a structure so far.
#pragma once

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chem/structure/atom_table.h"

namespace radida::chem {

/// Each class implies those before it.
enum class RingClass : std::uint8_t { None, Candidate, InCycle, Aromatic, InAromaticSixRing };

inline constexpr std::size_t kSixRing = 6;

/// Atoms in their order around a ring.
using Ring = std::span<const std::size_t>;

struct RingSystem {
  AtomTable table;
  std::vector<RingClass> classes;  ///< by atom
  std::bitset<kMaxBonds> cycle_bonds{};
  std::bitset<kMaxBonds> six_ring_bonds{};
  std::vector<Point> centres{};  ///< of the aromatic six-membered rings

  const std::vector<Neighbour>& neighbours(std::size_t atom) const {
    return table.atoms[atom].neighbours;
  }

  /// The bond from the ring's atom at `index` to the one after it.
  std::size_t ring_bond(Ring ring, std::size_t index) const {
    return *table.bond_between(ring[index], ring[(index + 1) % ring.size()]);
  }
};

/// The atoms from where a depth-first search began to where it is.
class Path {
 public:
  /// Keeps an atom on the path for as long as it lives.
  class Step {
   public:
    Step(Path& path, std::size_t atom) : path_(path) {
      path.atoms_.push_back(atom);
      path.members_.set(atom);
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    ~Step() {
      path_.members_.reset(path_.atoms_.back());
      path_.atoms_.pop_back();
    }

   private:
    Path& path_;
  };

  std::size_t size() const { return atoms_.size(); }
  bool contains(std::size_t atom) const { return members_[atom]; }
  /// The atom before the last one, or kNoAtom.
  std::size_t previous() const { return size() < 2 ? kNoAtom : atoms_[size() - 2]; }

  /// The ring that a bond from the last atom to `atom`, which is on the path, closes.
  Ring ring_through(std::size_t atom) const {
    return {std::ranges::find(atoms_, atom), atoms_.end()};
  }
  bool closes_six_ring(std::size_t atom) const {
    return size() == kSixRing && atom == atoms_.front();
  }

 private:
  std::vector<std::size_t> atoms_;
  AtomSet members_;
};

}  // namespace radida::chem
