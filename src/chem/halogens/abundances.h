// A spectrum as the Cl/Br analysis sees it: one abundance for each whole m/z below 1000.
#pragma once

#include <array>
#include <cstdint>

#include "storage/spectrum/record.h"

namespace radida::chem {

/// Wide enough for products of whatever a host passes. The levels below assume a base peak of 999.
using Abundance = std::int64_t;

/// A peak up to this may be noise.
inline constexpr Abundance kNoiseLevel = 9;
/// A peak that should be above this cannot have been missed.
inline constexpr Abundance kGuaranteedLevel = 110;

class Abundances {
 public:
  /// Peaks of abundance 5 or less are left out.
  explicit Abundances(const SpectrumRecord& spectrum);

  /// 0 for any m/z outside the range.
  Abundance operator[](int mz) const { return mz >= 0 && mz < kMzCount ? by_mz_[mz] : 0; }

  /// Of the last peak; 0 without peaks.
  int highest_mz() const { return highest_mz_; }

  /// The m/z of the largest peak from `lowest_mz` up; of equal ones the highest.
  int largest_from(int lowest_mz) const;

 private:
  static constexpr int kMzCount = 1000;

  std::array<std::int32_t, kMzCount> by_mz_{};
  int highest_mz_ = 0;
};

/// The least top abundance at which a cluster at that m/z is trusted. Heavier ions can hold more
/// chlorine, whose wider patterns lose their small peaks sooner.
Abundance abundance_limit(int mz);

}  // namespace radida::chem
