// A spectrum as the Cl/Br analysis sees it.
#include "chem/halogens/abundances.h"

#include <algorithm>

namespace radida::chem {

Abundances::Abundances(const SpectrumRecord& spectrum) {
  constexpr std::int32_t kLargestIgnored = 5;
  const int count = std::min(int{spectrum.num_peaks}, kMaxPeaks);
  for (int i = 0; i < count; ++i) {
    const std::uint32_t mz = spectrum.mz[i];
    const auto abundance = static_cast<std::int32_t>(spectrum.abundance[i]);
    if (mz >= kMzCount || abundance <= kLargestIgnored) continue;
    // If an m/z occurs twice, the later peak replaces the earlier one; they are not added up.
    by_mz_[mz] = abundance;
    highest_mz_ = std::max(highest_mz_, static_cast<int>(mz));
  }
}

int Abundances::largest_from(int lowest_mz) const {
  // Starts at an index outside the table, which reads as abundance 0. If there is no peak in the
  // range this index is returned, so callers can look up its abundance without a separate test.
  int largest = kMzCount;
  for (int mz = highest_mz_; mz >= lowest_mz; --mz) {
    if ((*this)[mz] > (*this)[largest]) largest = mz;
  }
  return largest;
}

Abundance abundance_limit(int mz) {
  struct Step {
    int above_mz;
    Abundance limit;
  };
  constexpr Step kSteps[] = {{280, 41}, {210, 31}, {175, 16}, {140, 9}, {70, 6}, {35, 1}};
  // The steps run from the highest m/z down, so the first match is the tightest. The bounds are
  // exclusive: m/z 211 needs 31, 210 only 16, and 35 falls through to 0.
  for (const Step& step : kSteps) {
    if (mz > step.above_mz) return step.limit;
  }
  return 0;
}

}  // namespace radida::chem
