// The coordinates that a drawing is written with.
#include "chem/molfile/coordinates.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace radida::chem {
namespace {

// Works out where each atom is placed when a drawing is written, moving only atoms at a double
// bond that is drawn almost in line. Bend::at() picks out atoms with just one single and one
// double bond, and straightened() projects those that are nearly straight onto a line. Each
// calculation starts from the positions in the table, not from results already moved, so the order
// of the atoms has no effect.
Vector operator-(Vector a, Vector b) { return {a.x - b.x, a.y - b.y}; }
double dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y; }
double cross(Vector a, Vector b) { return a.x * b.y - a.y * b.x; }

// Gives the foot of the perpendicular: (3, 1) against a line from (0, 0) to (10, 0) has the share
// 30 / 100 and lands on (3, 0). A line of no length would divide by zero, so the point is returned
// as it is.
Vector project(Vector point, Vector from, Vector to) {
  const Vector line = to - from;
  if (dot(line, line) == 0.0) return point;
  const double share = dot(point - from, line) / dot(line, line);
  return {from.x + share * line.x, from.y + share * line.y};
}

/// An atom whose only bonds are a single and a double one.
struct Bend {
  Vector position;
  Vector single_end;
  Vector double_end;
  std::size_t partner;  ///< at the double bond's other end

  static std::optional<Bend> at(const AtomTable& table, std::size_t index) {
    const Atom& atom = table.atoms[index];
    if (atom.neighbours.size() != 2) return std::nullopt;
    // Sorting by bond order makes the table's order of neighbours irrelevant. Two bonds of the
    // same order fail the test that follows.
    const auto [by_single, by_double] =
        std::minmax(atom.neighbours[0], atom.neighbours[1],
                    [&](Neighbour a, Neighbour b) { return table.order(a) < table.order(b); });
    if (table.order(by_single) != BondOrder::Single ||
        table.order(by_double) != BondOrder::Double) {
      return std::nullopt;
    }
    return Bend{to_vector(atom.position), to_vector(table.atoms[by_single.atom].position),
                to_vector(table.atoms[by_double.atom].position), by_double.atom};
  }

  /// By its distance from the line between its neighbours, as a share of that line's length.
  bool is_nearly_straight() const {
    constexpr double kTolerance = 0.026;
    const Vector span = single_end - double_end;
    const double area = cross(single_end - position, double_end - position);
    // The cross product is height times length, so dividing by the squared length leaves height
    // over length. Neighbours 100 apart with the atom 2 off their line give 0.02, which is
    // straight; 3 off gives 0.03, which is not. Neighbours at the same place give no number, and
    // the comparison is false.
    return std::abs(area / dot(span, span)) < kTolerance;
  }
};

Vector straightened(const AtomTable& table, std::size_t atom) {
  const std::optional<Bend> bend = Bend::at(table, atom);
  if (!bend || !bend->is_nearly_straight()) return to_vector(table.atoms[atom].position);
  const std::optional<Bend> partner = Bend::at(table, bend->partner);
  const bool both = partner && partner->is_nearly_straight();
  // When both ends of the double bond are nearly straight, each is projected onto the line between
  // the two outer atoms, so all four end up on one line. Using its own neighbours would aim at a
  // partner that moves too. Otherwise the partner stays where it is, and the line to it is exact.
  return project(bend->position, bend->single_end, both ? partner->single_end : bend->double_end);
}

}  // namespace

std::vector<Vector> straightened_positions(const AtomTable& table) {
  std::vector<Vector> positions;
  positions.reserve(table.atoms.size());
  for (std::size_t atom = 0; atom < table.atoms.size(); ++atom) {
    positions.push_back(straightened(table, atom));
  }
  return positions;
}

}  // namespace radida::chem
