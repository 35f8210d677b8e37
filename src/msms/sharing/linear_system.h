// Small dense systems of linear equations.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace radida::msms {

/// Keeps its memory when it is given another shape.
class Matrix {
 public:
  /// Makes it all zero.
  void reset(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    values_.assign(static_cast<std::size_t>(rows) * columns, 0.0);
  }

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  double& operator()(int row, int column) { return values_[row + column * rows_]; }
  double operator()(int row, int column) const { return values_[row + column * rows_]; }

 private:
  int rows_ = 0;
  int columns_ = 0;
  std::vector<double> values_;
};

/// a x = b. Solving uses it up.
struct LinearSystem {
  Matrix a;
  std::vector<double> b;
};

/// By Gaussian elimination. False, with `x` untouched, when the system is singular.
bool solve_square_system(LinearSystem& system, std::span<double> x);

/// The shortest x with the least error, by singular value decomposition. Directions in which the
/// system is all but flat are left out. False, with `x` untouched, when that does not converge.
bool solve_least_squares(LinearSystem& system, std::span<double> x);

}  // namespace radida::msms
