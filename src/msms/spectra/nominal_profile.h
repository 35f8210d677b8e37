// The prefilter: a cosine at whole m/z, blurred enough to forgive rounding, which spares the
// matching of spectra that have little in common.
#pragma once

#include <cstdint>
#include <vector>

#include "msms/spectra/bin_axis.h"

namespace radida::msms {

class NominalProfile {
 public:
  /// Takes time only for what was added.
  void clear();

  /// Adds half as much on either side. A peak outside 1 to kHighestMz is left out.
  void add(std::int64_t mz, double intensity);

  /// The profile's sum, less what lies from just below the peak at `first_mz` up to `end_mz`.
  double total_without(std::int64_t first_mz, std::int64_t end_mz) const;

  /// The sum of sqrt(a x b) from `low` to `high`, both included.
  friend double dot_product(const NominalProfile& a, const NominalProfile& b, std::int64_t low,
                            std::int64_t high);

 private:
  static constexpr std::int64_t kSize = kHighestMz + 2;

  std::vector<double> values_ = std::vector<double>(kSize);
  double total_ = 0.0;
  // All values outside [begin_, end_) are 0.
  std::int64_t begin_ = kSize;
  std::int64_t end_ = 0;
};

}  // namespace radida::msms
