// The prefilter's profiles.
#include "msms/spectra/nominal_profile.h"

#include <algorithm>

namespace radida::msms {

// Keeps intensities at whole m/z in an array, each spread over its neighbours, and compares two
// such arrays by a square-root product. add() widens the span [begin_, end_), and the other
// methods confine themselves to it, so a value written outside it would survive clear().
void NominalProfile::clear() {
  if (begin_ < end_) std::fill(values_.begin() + begin_, values_.begin() + end_, 0.0);
  total_ = 0.0;
  begin_ = kSize;
  end_ = 0;
}

void NominalProfile::add(std::int64_t mz, double intensity) {
  if (mz < 1 || mz > kHighestMz) return;
  values_[mz - 1] += intensity / 2.0;
  values_[mz] += intensity;
  values_[mz + 1] += intensity / 2.0;
  // Half, whole and half: a peak of 10 at 100 stores 5, 10 and 5, which adds 20.
  total_ += 2.0 * intensity;
  begin_ = std::min(begin_, mz - 1);
  end_ = std::max(end_, mz + 2);
}

double NominalProfile::total_without(std::int64_t first_mz, std::int64_t end_mz) const {
  double total = total_;
  for (std::int64_t mz = std::max(first_mz - 1, begin_); mz < std::min(end_mz, end_); ++mz) {
    total -= values_[mz];
  }
  return total;
}

double dot_product(const NominalProfile& a, const NominalProfile& b, std::int64_t low,
                   std::int64_t high) {
  const std::int64_t end = std::min({high + 1, a.end_, b.end_});
  double sum = 0.0;
  for (std::int64_t mz = std::max({low, a.begin_, b.begin_}); mz < end; ++mz) {
    const double product = a.values_[mz] * b.values_[mz];
    if (product > 0.0) sum += std::sqrt(product);
  }
  return sum;
}

}  // namespace radida::msms
