// How much of each shared peak should move.
#include "msms/sharing/share_fit.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace radida::msms {
namespace {

/// Removes from `items` the leading run of those that go with the first, and returns it.
template <typename T, typename Together>
std::span<T> take_run(std::span<T>& items, Together together) {
  // The first item is taken without a test, so items must not be empty. Later ones are compared
  // with the first, not with their neighbour.
  std::size_t count = 1;
  while (count < items.size() && together(items.front(), items[count])) ++count;
  const std::span<T> run = items.first(count);
  items = items.subspan(count);
  return run;
}

template <typename Predicate>
double intensity_of(std::span<const SharedPeak> peaks, const Pass& merged, Predicate counts) {
  double sum = 0.0;
  for (const SharedPeak& peak : peaks) {
    if (counts(peak)) sum += merged.peaks[peak.peak].intensity;
  }
  return sum;
}

}  // namespace

std::span<const Share> ShareFit::fit(const SharedGroup& group, std::span<const Bin> bins,
                                     const Pass& merged) {
  // Without movable peaks there is no target bin to read further on.
  if (group.movable().empty()) return {};
  form_shares(group, merged);
  form_equations(group, bins, merged);
  variables_.clear();
  for (Share& share : shares_) {
    variables_.push_back({&share, &Share::to_target});
    if (share.can_move_to_other()) variables_.push_back({&share, &Share::to_other});
  }

  // A negative fraction means nothing, so it is held at 0 and the others are fitted again.
  const auto is_negative = [](const Variable& variable) {
    return variable.share->*variable.fraction < 0.0;
  };
  // Each further round has lost at least one variable, so this ends.
  for (;;) {
    if (!solve()) return {};
    if (std::erase_if(variables_, is_negative) == 0) break;
    if (variables_.empty()) return {};
    // A bin that none of the remaining fractions touches says nothing about them. Dropping it also
    // takes its intensities out of the totals from which the scale is formed.
    std::erase_if(equations_, [this](const Equation& equation) {
      return std::ranges::all_of(variables_, [&](const Variable& variable) {
        return equation.coefficient(variable) == 0.0;
      });
    });
  }

  for (Share& share : shares_) {
    // Fractions of 0.9 and 0.6 become 0.6 and 0.4, so that no more leaves than is there.
    if (const double sum = share.to_target + share.to_other; sum > 1.0) {
      share.to_target /= sum;
      share.to_other /= sum;
    }
  }
  return shares_;
}

void ShareFit::form_shares(const SharedGroup& group, const Pass& merged) {
  shares_.clear();
  other_bins_.clear();
  // The group is sorted and its movable peaks share one target bin, so peaks with the same source
  // and other bins are adjacent.
  for (std::span<const SharedPeak> rest = group.movable(); !rest.empty();) {
    const auto peaks = take_run(rest, [](const SharedPeak& a, const SharedPeak& b) {
      return a.source_bin == b.source_bin && a.other_bin == b.other_bin;
    });
    const double intensity = intensity_of(peaks, merged, [](const SharedPeak&) { return true; });
    shares_.push_back({peaks, intensity, peaks.front().source_bin, peaks.front().other_bin});
    if (peaks.front().other_bin != kNone) other_bins_.push_back(peaks.front().other_bin);
  }
  if (other_bins_.empty()) return;
  std::ranges::sort(other_bins_);
  other_bins_.erase(std::ranges::unique(other_bins_).begin(), other_bins_.end());

  // A bin that is one share's source and another's destination must have a single equation.
  for (Share& share : shares_) {
    // If one share may go from bin 5 to bin 8 and another lies in bin 8, the second gets 8 as its
    // other bin. Its loss then enters the balance of bin 8 as an Other equation, and it gets no
    // Source equation.
    if (share.other_bin == kNone && std::ranges::binary_search(other_bins_, share.source_bin)) {
      share.other_bin = share.source_bin;
      share.stays_in_other = true;
    }
  }
  // Setting other_bin may have upset the order. Shares with one source must be adjacent for the
  // runs below.
  std::ranges::sort(shares_, {}, [](const Share& share) {
    return std::tuple(share.source_bin, share.other_bin, share.peaks.front().peak);
  });
}

void ShareFit::form_equations(const SharedGroup& group, std::span<const Bin> bins,
                              const Pass& merged) {
  using enum Equation::Role;
  equations_.clear();
  const auto add = [&](Equation::Role role, std::span<const Share> shares, Index bin) {
    // Peaks without a source bin stand apart by their destinations, and against no query intensity.
    const SharedPeak& first = shares.front().peaks.front();
    double library = intensity_of(group.bystanders(), merged, [&](const SharedPeak& peak) {
      return peak.source_bin == bin && (bin != kNone || (peak.target_bin == first.target_bin &&
                                                         peak.other_bin == first.other_bin));
    });
    for (const Share& share : shares) {
      // A Source equation is given only its own run, so all of it counts. An Other equation is
      // given all shares and picks those that start in its bin. At the target, the movable shares
      // have not arrived yet and add nothing.
      if (role == Source || (role == Other && share.stays_in_other && share.other_bin == bin)) {
        library += share.intensity;
      }
    }
    equations_.push_back({role, shares, bin, bin == kNone ? 0.0 : bins[bin].intensity, library});
  };

  for (std::span<const Share> rest = shares_; !rest.empty();) {
    const auto run = take_run(rest, [](const Share& a, const Share& b) {
      // Shares without a source bin never join a run, so each gets its own equation.
      return a.source_bin != kNone && a.source_bin == b.source_bin &&
             a.stays_in_other == b.stays_in_other;
    });
    if (!run.front().stays_in_other) add(Source, run, run.front().source_bin);
  }
  for (const Index bin : other_bins_) add(Other, shares_, bin);
  // Added last, so this is the equation that build_share_system leaves out, unless fit has erased
  // it.
  add(Target, shares_, group.movable().front().target_bin);
}

double ShareFit::Equation::coefficient(const Variable& variable) const {
  const Share& share = *variable.share;
  const bool to_target = variable.fraction == &Share::to_target;
  if (role == Role::Source) {
    // Membership is tested by address: the run and the variable both point into shares_, which
    // must therefore not be sorted or resized once the equations are formed.
    return &share >= &shares.front() && &share <= &shares.back() ? -share.intensity : 0.0;
  }
  if (role == Role::Target) return to_target ? share.intensity : 0.0;
  if (share.other_bin != bin) return 0.0;
  // Such a share has only to_target as a variable, and what goes to the target leaves this bin.
  if (share.stays_in_other) return -share.intensity;
  return to_target ? 0.0 : share.intensity;
}

void ShareFit::build_share_system() {
  double query = 0.0;
  double library = 0.0;
  for (const Equation& equation : equations_) {
    query += equation.query;
    library += equation.library;
  }
  // The query is scaled to the library's total. With next to no query intensity the scale is 0,
  // which avoids the division and asks for empty bins.
  const double scale = std::abs(query) > 1e-6 ? library / query : 0.0;

  // What leaves one bin arrives in another, so the last equation follows from the rest.
  const int rows = std::max(static_cast<int>(equations_.size()) - 1, 0);
  system_.a.reset(rows, static_cast<int>(variables_.size()));
  system_.b.resize(rows);
  for (int row = 0; row < rows; ++row) {
    const Equation& equation = equations_[row];
    // The change that the bin needs. If a share of 100 is all there is, and the query has 60 at
    // its source and 40 at the target, the scale is 1 and the source row reads -100 x = 60 - 100,
    // so 0.4 moves.
    system_.b[row] = scale * equation.query - equation.library;
    for (int column = 0; const Variable& variable : variables_) {
      system_.a(row, column++) = equation.coefficient(variable);
    }
  }
}

bool ShareFit::solve() {
  solution_.resize(variables_.size());
  build_share_system();
  const bool is_square = system_.a.rows() == system_.a.columns();
  if (!is_square || !solve_square_system(system_, solution_)) {
    // The failed elimination has overwritten the system.
    if (is_square) build_share_system();
    if (!solve_least_squares(system_, solution_)) return false;
  }
  // Fractions no longer among the variables must be 0, not what an earlier round found.
  for (Share& share : shares_) share.to_target = share.to_other = 0.0;
  for (std::size_t i = 0; const Variable& variable : variables_) {
    variable.share->*variable.fraction = solution_[i++];
  }
  // A single fraction that is not finite rejects the whole solution, and fit then moves nothing.
  return std::ranges::all_of(solution_, [](double fraction) { return std::isfinite(fraction); });
}

}  // namespace radida::msms
