// How much of each shared peak should move: the shares that bring the library's intensities in the
// bins concerned closest to the query's, scaled to the same total.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "msms/sharing/linear_system.h"
#include "msms/sharing/shared_group.h"

namespace radida::msms {

/// Shared peaks with the same bins, which are divided alike.
struct Share {
  std::span<const SharedPeak> peaks;
  double intensity = 0.0;
  Index source_bin = kNone;
  /// Where their doubly charged tries lie; or, with stays_in_other, the source bin, into which
  /// another share's doubly charged tries may come.
  Index other_bin = kNone;
  bool stays_in_other = false;

  // Fractions of the intensity; together at most 1.
  double to_target = 0.0;
  double to_other = 0.0;

  bool can_move_to_other() const { return other_bin != kNone && !stays_in_other; }
};

/// Keeps its memory from one group to the next.
class ShareFit {
 public:
  /// Empty when nothing is to move. The shares point into `group` and last until the next fit.
  std::span<const Share> fit(const SharedGroup& group, std::span<const Bin> bins,
                             const Pass& merged);

  /// The other bins of the last fit's shares, each once, in ascending order.
  std::span<const Index> other_bins() const { return other_bins_; }

 private:
  /// One fraction to be found.
  struct Variable {
    Share* share;
    double Share::*fraction;
  };

  /// The balance of one bin.
  struct Equation {
    enum class Role : std::uint8_t { Source, Other, Target };
    Role role;
    std::span<const Share> shares;  ///< for Role::Other, those among them with this bin
    Index bin;
    double query;
    double library;  ///< before anything moves

    double coefficient(const Variable& variable) const;
  };

  void form_shares(const SharedGroup& group, const Pass& merged);
  void form_equations(const SharedGroup& group, std::span<const Bin> bins, const Pass& merged);
  void build_share_system();
  bool solve();

  std::vector<Share> shares_;
  std::vector<Index> other_bins_;
  std::vector<Variable> variables_;
  std::vector<Equation> equations_;
  LinearSystem system_;
  std::vector<double> solution_;
};

}  // namespace radida::msms
