// The library peaks of the two passes. A fragment that holds the part by which the query differs
// from the library compound appears in the query shifted by that part's mass over its charge.
#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <vector>

#include "msms/comparison.h"
#include "msms/matching/pass.h"
#include "msms/peptide/series_registry.h"

namespace radida::msms {

/// Appends the peaks within the m/z range.
void select_unshifted_peaks(const Comparison& comparison, std::span<const LibraryPeak> library,
                            const SeriesRegistry& registry, std::vector<LibraryPeak>& peaks);

/// Appends the peaks that land within the query's span when they are shifted by `mass`. Between
/// multiply charged precursors, unlabelled fragments are also tried as doubly charged copies.
void select_shifted_peaks(const Comparison& comparison, std::span<const LibraryPeak> library,
                          const SeriesRegistry& registry, double mass,
                          std::vector<LibraryPeak>& peaks);

// Among equals both keep the record's order, with doubly charged copies last.
void sort_by_mz(std::span<LibraryPeak> peaks);
void sort_by_intensity(std::span<LibraryPeak> peaks);

/// The library spectrum's peaks in the order that sort_by_intensity() gives them, sorted once for
/// both passes: the peaks that a pass selects from them then need no sort of their own. Keeps its
/// memory from one spectrum to the next.
class IntensityOrder {
 public:
  /// The result lasts until the next call.
  std::span<const LibraryPeak> of(std::span<const LibraryPeak> peaks);

 private:
  /// Descending intensity, then ascending index in the record, then position, as two numbers
  /// that compare quickly.
  struct Key {
    std::uint64_t weaker;
    std::uint64_t index_and_position;
    auto operator<=>(const Key&) const = default;
  };

  std::vector<Key> keys_;
  std::vector<LibraryPeak> ordered_;
};

/// Where one peak of the library spectrum is to be found in the two passes.
struct PeakLink {
  Index unshifted = kNone;
  Index shifted = kNone;
  Index doubly_charged = kNone;
};

/// The two passes of a comparison, each matched by itself.
struct TwoPasses {
  Pass unshifted;
  Pass shifted;
  double shift = 0.0;  ///< the query's mass minus the library's

  /// Must follow the sorting of their peaks.
  void link_peaks();
  /// `peak` may be of either pass.
  const PeakLink& link_of(const LibraryPeak& peak) const { return links_[peak.index_in_record]; }

 private:
  std::vector<PeakLink> links_;
};

}  // namespace radida::msms
