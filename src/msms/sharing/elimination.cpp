// Gaussian elimination with partial pivoting.
#include <cmath>
#include <utility>

#include "msms/sharing/linear_system.h"

namespace radida::msms {
namespace {

// Solves a square system in place: the largest remaining entry of each column becomes its pivot,
// the rows below are reduced, and x is then found from the last unknown back to the first. Both a
// and b are overwritten even on failure, so they must be built again for another attempt.
constexpr double kLeastLastPivot = 1e-9;

void raise_pivot(LinearSystem& system, int k) {
  Matrix& a = system.a;
  int pivot = k;
  for (int row = k + 1; row < a.rows(); ++row) {
    if (std::abs(a(row, k)) > std::abs(a(pivot, k))) pivot = row;
  }
  for (int column = k; column < a.columns(); ++column) std::swap(a(k, column), a(pivot, column));
  std::swap(system.b[k], system.b[pivot]);
}

void eliminate_below(LinearSystem& system, int k) {
  Matrix& a = system.a;
  for (int row = k + 1; row < a.rows(); ++row) {
    const double factor = a(row, k) / a(k, k);
    if (factor == 0.0) continue;
    // Column k itself is not cleared, as nothing reads it below the diagonal again.
    for (int column = k + 1; column < a.columns(); ++column) {
      a(row, column) -= factor * a(k, column);
    }
    system.b[row] -= factor * system.b[k];
  }
}

}  // namespace

bool solve_square_system(LinearSystem& system, std::span<double> x) {
  const Matrix& a = system.a;
  const int last = a.columns() - 1;
  for (int k = 0; k <= last; ++k) {
    raise_pivot(system, k);
    if (a(k, k) == 0.0 || !std::isfinite(a(k, k))) return false;
    eliminate_below(system, k);
  }
  if (std::abs(a(last, last)) < kLeastLastPivot) return false;

  for (int i = last; i >= 0; --i) {
    double rest = system.b[i];
    // Row i needs the x[j] to its right, hence the descending order.
    for (int j = last; j > i; --j) rest -= x[j] * a(i, j);
    x[i] = rest / a(i, i);
  }
  return true;
}

}  // namespace radida::msms
