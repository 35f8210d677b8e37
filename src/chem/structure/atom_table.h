// The atom table: a drawing unpacked into atoms and the bonds between them.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "chem/structure/atom_label.h"
#include "chem/structure/record.h"

namespace radida::chem {

/// The values are the molfile's bond types. Higher ones are its query bonds.
enum class BondOrder : std::uint8_t { Single = 1, Double, Triple, Aromatic };

/// What a path that alternates takes after `order`.
constexpr BondOrder alternate(BondOrder order) {
  return order == BondOrder::Single ? BondOrder::Double : BondOrder::Single;
}

struct Bond {
  BondOrder order = BondOrder::Single;
  std::size_t line = 0;        ///< its number in the record
  std::size_t first_atom = 0;  ///< the one at that line's first point
};

/// A bond as one of its atoms sees it.
struct Neighbour {
  std::size_t atom = 0;
  std::size_t bond = 0;
};

/// Its hydrogens are those that the label shows. An atom without a label has the symbol "C".
struct Atom : AtomLabel {
  Point position{};
  std::vector<Neighbour> neighbours{};
  std::optional<std::size_t> label{};  ///< the record's label at the atom's first point
  const Element* element = nullptr;
  /// The valence that reproduces the drawn hydrogens: 0 when the element's own rules do so, and
  /// kZeroValence for an atom without bonds.
  int explicit_valence = 0;
};

/// Atoms by their position in a table.
using AtomSet = std::bitset<kMaxPoints>;

/// Stands for the atom before the first of a path.
inline constexpr std::size_t kNoAtom = kMaxPoints;

inline constexpr std::size_t kMaxNeighbours = 20;

struct AtomTable {
  std::vector<Atom> atoms;
  std::vector<Bond> bonds;

  BondOrder& order(Neighbour neighbour) { return bonds[neighbour.bond].order; }
  BondOrder order(Neighbour neighbour) const { return bonds[neighbour.bond].order; }

  int count_bonds(const Atom& atom, BondOrder wanted) const;
  std::optional<std::size_t> bond_between(std::size_t a, std::size_t b) const;

  /// An aromatic bond counts one and a half and a query bond one; a half that remains is dropped.
  int bond_order_sum(const Atom& atom) const;
  /// False with a query bond, or with more aromatic bonds than an atom can have.
  bool has_definite_valence(const Atom& atom) const;
};

/// Nothing when the record is malformed or an atom has more than kMaxNeighbours.
std::optional<AtomTable> structure_to_atoms(const StructureRecord& structure);

}  // namespace radida::chem
