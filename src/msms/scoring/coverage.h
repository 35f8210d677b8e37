// Fragment coverage: how much of a glycopeptide's backbone the matched peaks bear out.
#pragma once

#include <array>
#include <cstdint>

#include "msms/comparison.h"
#include "msms/match_result.h"
#include "msms/matching/shifted_peaks.h"

namespace radida::msms {

/// In a glycan search only the Y1 ions are counted. The comparison must outlive the counter.
class CoverageCounter {
 public:
  explicit CoverageCounter(const Comparison& comparison) : comparison_(comparison) {}

  void add_unshifted(const Pass& pass);
  /// Adds the fragments that only the shifted pass matched.
  void add_shifted(const TwoPasses& passes);

  FragmentCoverage coverage() const;

 private:
  static constexpr int kPositions = 128;

  struct Tally {
    std::uint16_t annotated = 0;
    std::uint16_t matched = 0;
  };

  bool is_y1(const Annotation& annotation) const;
  /// Null for a peak that does not count.
  Tally* tally_of(const LibraryPeak& peak);

  const Comparison& comparison_;
  std::array<Tally, kPositions> n_terminal_{};
  std::array<Tally, kPositions> c_terminal_{};
};

}  // namespace radida::msms
