// Least squares by the singular value decomposition of Golub and Reinsch: Householder reflections
// make the matrix bidiagonal, and shifted QR sweeps make that diagonal. The transformations from
// the left are applied to the right-hand side as they come, so U is never formed.
#include <algorithm>
#include <cmath>
#include <limits>

#include "msms/sharing/linear_system.h"

namespace radida::msms {
namespace {

constexpr int kMostSweeps = 30;

double hypotenuse(double a, double b) { return std::sqrt(a * a + b * b); }

struct Rotation {
  double cosine;
  double sine;

  void apply(double& x, double& y) const {
    const double first = x * cosine + y * sine;
    y = y * cosine - x * sine;
    x = first;
  }
};

/// The reflection that takes a vector onto its first axis.
struct Reflection {
  double scale = 0.0;   ///< 0 for the zero vector, which needs none
  double length = 0.0;  ///< signed, and divided by the scale
  double divisor = 0.0;

  /// Leaves the mirror's normal, divided by the scale, in the vector `at(first..end)`.
  template <typename At>
  static Reflection of(At at, int first, int end) {
    double scale = 0.0;
    for (int k = first; k < end; ++k) scale += std::abs(at(k));
    if (scale == 0.0) return {};
    double squares = 0.0;
    for (int k = first; k < end; ++k) {
      at(k) /= scale;
      squares += at(k) * at(k);
    }
    const double head = at(first);
    const double length = head >= 0.0 ? -std::sqrt(squares) : std::sqrt(squares);
    at(first) = head - length;
    return {scale, length, head * length - squares};
  }

  template <typename Normal, typename At>
  void apply(Normal normal, At at, int first, int end) const {
    double product = 0.0;
    for (int k = first; k < end; ++k) product += normal(k) * at(k);
    for (int k = first; k < end; ++k) at(k) += product / divisor * normal(k);
  }
};

class Decomposition {
 public:
  explicit Decomposition(LinearSystem& system)
      : a_(system.a), b_(system.b), m_(a_.rows()), n_(a_.columns()), diagonal_(n_), above_(n_) {}

  bool svd_decompose() {
    double norm = 0.0;
    for (int i = 0; i < n_; ++i) {
      diagonal_[i] = reflect_column(i);
      if (i + 1 < n_) above_[i + 1] = reflect_row(i);
      norm = std::max(norm, std::abs(diagonal_[i]) + std::abs(above_[i]));
    }
    negligible_ = norm * std::numeric_limits<double>::epsilon();
    accumulate_right_reflections();
    b_.resize(n_);
    for (int k = n_ - 1; k >= 0; --k) {
      if (!isolate_value(k)) return false;
    }
    return true;
  }

  void solve(std::span<double> x) const {
    const double least = std::ranges::max(diagonal_) * std::sqrt(m_ * n_) * 0.0001;
    std::ranges::fill(x, 0.0);
    for (int j = 0; j < n_; ++j) {
      if (diagonal_[j] < least || diagonal_[j] == 0.0) continue;
      for (int i = 0; i < n_; ++i) x[i] += b_[j] / diagonal_[j] * v_(i, j);
    }
  }

 private:
  auto column(int j) {
    return [this, j](int k) -> double& { return a_(k, j); };
  }
  auto row(int i) {
    return [this, i](int k) -> double& { return a_(i, k); };
  }

  double reflect_column(int i) {
    const Reflection reflection = Reflection::of(column(i), i, m_);
    if (reflection.scale == 0.0) return 0.0;
    for (int j = i + 1; j < n_; ++j) reflection.apply(column(i), column(j), i, m_);
    reflection.apply(
        column(i), [this](int k) -> double& { return b_[k]; }, i, m_);
    return reflection.scale * reflection.length;
  }

  double reflect_row(int i) {
    if (i >= m_) return 0.0;
    const Reflection reflection = Reflection::of(row(i), i + 1, n_);
    if (reflection.scale == 0.0) return 0.0;
    for (int j = i + 1; j < m_; ++j) reflection.apply(row(i), row(j), i + 1, n_);
    for (int k = i + 1; k < n_; ++k) a_(i, k) *= reflection.scale;
    return reflection.scale * reflection.length;
  }

  void accumulate_right_reflections() {
    v_.reset(n_, n_);
    for (int i = n_ - 1; i >= 0; --i) {
      v_(i, i) = 1.0;
      const int next = i + 1;
      if (next == n_ || above_[next] == 0.0) continue;
      for (int j = next; j < n_; ++j) {
        double product = 0.0;
        for (int k = next; k < n_; ++k) product += a_(i, k) * v_(k, j);
        for (int k = next; k < n_; ++k) {
          v_(k, j) += product * (a_(i, k) / a_(i, next) / above_[next]);
        }
      }
    }
  }

  bool isolate_value(int k) {
    for (int sweeps = 0;; ++sweeps) {
      const int first = split_block(k);
      if (first == k) break;
      if (sweeps == kMostSweeps) return false;
      sweep(first, k);
    }
    if (diagonal_[k] < 0.0) {
      diagonal_[k] = -diagonal_[k];
      for (int i = 0; i < n_; ++i) v_(i, k) = -v_(i, k);
    }
    return true;
  }

  /// Where the block that ends at `last` begins.
  int split_block(int last) {
    int first = last;
    for (; first > 0 && std::abs(above_[first]) > negligible_; --first) {
      if (std::abs(diagonal_[first - 1]) <= negligible_) {
        cancel_above(first, last);
        break;
      }
    }
    return first;
  }

  /// Rotates away the element above `first`, whose row has a negligible diagonal.
  void cancel_above(int first, int last) {
    Rotation rotation{0.0, 1.0};
    for (int i = first; i <= last; ++i) {
      const double spill = rotation.sine * above_[i];
      above_[i] *= rotation.cosine;
      if (std::abs(spill) <= negligible_) return;
      const double length = hypotenuse(spill, diagonal_[i]);
      rotation = {diagonal_[i] / length, -spill / length};
      diagonal_[i] = length;
      rotation.apply(b_[first - 1], b_[i]);
    }
  }

  /// The first element of the block, shifted by an eigenvalue of its last two rows.
  double shifted_head(int first, int last) const {
    const double x = diagonal_[first];
    const double y = diagonal_[last - 1];
    const double z = diagonal_[last];
    const double g = above_[last - 1];
    const double h = above_[last];
    const double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
    const double root = hypotenuse(f, 1.0);
    return ((x - z) * (x + z) + h * (y / (f + (f < 0.0 ? -root : root)) - h)) / x;
  }

  /// Chases the bulge that the shift makes down the block, from the right and the left in turn.
  void sweep(int first, int last) {
    double lead = shifted_head(first, last);
    double carried = diagonal_[first];
    Rotation rotation{1.0, 1.0};
    const auto aim = [&](double bulge) {
      const double length = hypotenuse(lead, bulge);
      if (length != 0.0) rotation = {lead / length, bulge / length};
      return length;
    };
    for (int i = first + 1; i <= last; ++i) {
      double beside = rotation.cosine * above_[i];
      above_[i - 1] = aim(rotation.sine * above_[i]);
      rotation.apply(carried, beside);
      for (int j = 0; j < n_; ++j) rotation.apply(v_(j, i - 1), v_(j, i));

      lead = carried;
      carried = diagonal_[i] * rotation.cosine;
      diagonal_[i - 1] = aim(diagonal_[i] * rotation.sine);
      rotation.apply(beside, carried);
      rotation.apply(b_[i - 1], b_[i]);
      lead = beside;
    }
    above_[first] = 0.0;
    above_[last] = lead;
    diagonal_[last] = carried;
  }

  Matrix& a_;
  std::vector<double>& b_;
  int m_;
  int n_;
  std::vector<double> diagonal_;
  std::vector<double> above_;  ///< above_[i] stands above diagonal_[i]
  Matrix v_;
  double negligible_ = 0.0;
};

}  // namespace

bool solve_least_squares(LinearSystem& system, std::span<double> x) {
  Decomposition decomposition(system);
  if (!decomposition.svd_decompose()) return false;
  decomposition.solve(x);
  return true;
}

}  // namespace radida::msms
