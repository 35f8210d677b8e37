// The coordinates that a drawing is written with.
#pragma once

#include <vector>

#include "chem/structure/atom_table.h"

namespace radida::chem {

struct Vector {
  double x = 0.0;
  double y = 0.0;
};

inline Vector to_vector(Point point) {
  return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

/// From drawing units to those of a file, in which y grows upwards.
class FileScale {
 public:
  /// Makes the structure's mean bond `bond_length` long. One without bonds keeps its size.
  FileScale(const StructureRecord& structure, double bond_length)
      : factor_(bond_length > 0.0 ? mean_bond_length(structure) / bond_length : 0.0) {}

  Vector operator()(Vector position) const {
    if (factor_ == 0.0) return {position.x, 0.0 - position.y};
    return {position.x / factor_, position.y / -factor_};
  }

 private:
  double factor_;
};

/// The atoms' positions. A double bond that is drawn in line with its single bonds says that its
/// geometry is unknown; it is made exactly straight, so that rounding does not make it cis or
/// trans.
std::vector<Vector> straightened_positions(const AtomTable& table);

}  // namespace radida::chem
