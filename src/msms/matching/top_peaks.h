// The strongest peaks and pairs of a pass, against which the scoring measures the others.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "msms/spectra/library_peak.h"

namespace radida::msms {

/// A query bin and the run of neighbouring library peaks that it is matched with.
struct Match {
  Index bin = 0;
  Index first = 0;
  Index count = 0;
};

struct MatchedPair {
  double product = 0.0;  ///< what it adds to the dot product
  double query = 0.0;    ///< weighted intensity
  double library = 0.0;
  Match match;
};

/// Best first, and of equals the earlier. Places not yet taken rank as 0.
template <typename Entry>
class TopThree {
 public:
  void offer(const Entry& entry) {
    std::size_t place = entries_.size();
    for (; place > 0 && rank(entry) > rank(entries_[place - 1]); --place) {
      if (place < entries_.size()) entries_[place] = entries_[place - 1];
    }
    if (place < entries_.size()) entries_[place] = entry;
  }
  const Entry& operator[](std::size_t place) const { return entries_[place]; }

 private:
  static double rank(double value) { return value; }
  static double rank(const MatchedPair& pair) { return pair.product; }

  std::array<Entry, 3> entries_{};
};

/// Of one of the two spectra.
struct StrongestPeaks {
  TopThree<double> weighted;
  double raw = 0.0;

  void offer(double weighted_intensity, double raw_intensity) {
    weighted.offer(weighted_intensity);
    raw = std::max(raw, raw_intensity);
  }
};

struct TopPeaks {
  TopThree<MatchedPair> pairs;
  StrongestPeaks query;
  StrongestPeaks library;
};

}  // namespace radida::msms
