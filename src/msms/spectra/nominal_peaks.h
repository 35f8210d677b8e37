// A spectrum record's peaks at whole m/z.
#pragma once

#include <algorithm>
#include <cstdint>

#include "storage/spectrum/record.h"

namespace radida::msms {

/// A limit in the two forms that accurate and nominal peaks are held against.
struct Limit {
  double exact = 0.0;
  std::int64_t whole = 0;
};

struct NominalPeak {
  std::int64_t mz;
  std::int64_t intensity;
};

/// A view; the record must outlive it.
class NominalPeaks {
 public:
  explicit NominalPeaks(const SpectrumRecord& record)
      : record_(record), size_(std::clamp(int{record.num_peaks}, 0, kMaxPeaks)) {}

  int size() const { return size_; }
  NominalPeak operator[](int index) const { return {record_.mz[index], record_.abundance[index]}; }

  /// The index of the first such peak from `start` on; size() when there is none.
  template <typename Predicate>
  int find(Predicate predicate, int start = 0) const {
    while (start < size_ && !predicate((*this)[start])) ++start;
    return start;
  }

 private:
  const SpectrumRecord& record_;
  int size_;
};

}  // namespace radida::msms
