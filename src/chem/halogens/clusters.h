// Runs of peaks two m/z units apart, which may be the isotope clusters of halogenated ions.
#pragma once

#include <vector>

#include "chem/halogens/abundances.h"

namespace radida::chem {

struct Cluster {
  int start_mz = 0;
  int top_mz = 0;  ///< of its largest peak
  int peak_count = 0;

  /// Where the next peak would be.
  int end_mz() const { return start_mz + 2 * peak_count; }
  bool operator==(const Cluster&) const = default;
};

/// In rising m/z. Whenever there are more than 50 so far, those are all dropped: the high ones
/// matter most.
std::vector<Cluster> find_clusters(const Abundances& abundances);

}  // namespace radida::chem
