// A pass: one assignment of library peaks to query bins, with the sums that its scores come from.
#pragma once

#include <span>
#include <vector>

#include "msms/matching/top_peaks.h"
#include "msms/spectra/library_peak.h"

namespace radida::msms {

struct BinState {
  double weighted = 0.0;  ///< the bin's intensity as it enters the score
  Index match = kNone;
  bool matched = false;  ///< also when that has no weight, and so is not among the matches
};

/// Over the matched pairs.
struct MatchSums {
  double query = 0.0;
  double library = 0.0;
  double product = 0.0;
};

struct Pass {
  std::vector<LibraryPeak> peaks;
  std::vector<BinState> bins;  ///< one for each of the query's
  std::vector<Match> matches;  ///< those with weight, by ascending bin
  /// Every pair, also those without weight, in the order in which the matcher settled them.
  std::vector<Match> pairings;
  MatchSums sums;
  TopPeaks top;

  void clear(std::size_t bin_count) {
    peaks.clear();
    bins.assign(bin_count, {});
    matches.clear();
    pairings.clear();
    sums = {};
    top = {};
  }

  std::span<LibraryPeak> peaks_of(Match match) {
    return std::span(peaks).subspan(match.first, match.count);
  }
  std::span<const LibraryPeak> peaks_of(Match match) const {
    return std::span(peaks).subspan(match.first, match.count);
  }

  /// The sum of `field` over the match's peaks.
  double total(Match match, double LibraryPeak::*field) const {
    double sum = 0.0;
    for (const LibraryPeak& peak : peaks_of(match)) sum += peak.*field;
    return sum;
  }

  /// Enters a pair into the sums and the top peaks.
  void count(const MatchedPair& pair, double raw_query, double raw_library, Scheme scheme) {
    sums.query += pair.query;
    sums.library += pair.library;
    sums.product += pair.product;
    // A glycopeptide's strongest peaks are often of the kind that the search leaves out.
    if (resolves_glycans(scheme) && (pair.query == 0.0 || pair.library == 0.0)) return;
    top.pairs.offer(pair);
    top.query.offer(pair.query, raw_query);
    top.library.offer(pair.library, raw_library);
  }

  /// Lets bins and peaks know the match that lists them.
  void link_matches() {
    for (Index index = 0; const Match& match : matches) {
      bins[match.bin].match = index++;
      for (LibraryPeak& peak : peaks_of(match)) peak.bin = match.bin;
    }
  }
};

}  // namespace radida::msms
