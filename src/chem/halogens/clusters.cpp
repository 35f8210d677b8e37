// Finds the runs of peaks that may be isotope clusters.
#include "chem/halogens/clusters.h"

#include <algorithm>

#include "chem/halogens/pattern.h"

namespace radida::chem {
namespace {

constexpr std::size_t kMaxClusters = 50;

struct MzRange {
  int low;
  int high;
};

/// Where the small fragments of almost any compound form such runs.
constexpr MzRange kCrowdedRanges[] = {{37, 46}, {50, 60}, {66, 74}};

/// Whether the peak between mz and mz + 2 is too large to be the carbon-13 peak of a cluster.
bool has_strong_odd_peak(const Abundances& abundances, int mz) {
  return abundances[mz] + abundances[mz + 2] < 4 * abundances[mz + 1];
}

/// Follows one run, and leaves `mz` where it ended. Without a run the peak count is 0.
Cluster follow_run(const Abundances& abundances, int& mz) {
  Cluster run;
  while (abundances[mz] > 0) {
    const bool begun = run.peak_count > 0;
    const bool is_isotope_of_previous = 8 * abundances[mz] < abundances[mz - 1];
    if (!begun && is_isotope_of_previous) break;
    if (has_strong_odd_peak(abundances, mz)) {
      if (begun) break;
      ++mz;
      continue;
    }
    if (abundances[mz + 2] > 0) {
      if (!begun) run = {mz, mz, 1};
      ++run.peak_count;
    }
    if (abundances[run.top_mz] <= abundances[mz]) run.top_mz = mz;
    mz += 2;
  }
  return run;
}

bool is_candidate(const Abundances& abundances, const Cluster& run) {
  const int top = run.top_mz;
  return run.peak_count > 0 && abundances[top] >= kNoiseLevel &&
         4 * abundances[top + 1] < abundances[top] + abundances[top + 2] &&
         std::ranges::none_of(kCrowdedRanges,
                              [&](MzRange range) { return range.low <= top && top <= range.high; });
}

}  // namespace

std::vector<Cluster> find_clusters(const Abundances& abundances) {
  std::vector<Cluster> clusters;
  for (int mz = kChlorineMass; mz <= abundances.highest_mz(); ++mz) {
    const Cluster run = follow_run(abundances, mz);
    if (is_candidate(abundances, run)) clusters.push_back(run);
    if (clusters.size() > kMaxClusters) clusters.clear();
  }
  return clusters;
}

}  // namespace radida::chem
