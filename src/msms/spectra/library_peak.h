// A library spectrum's peak as the matching sees it.
#pragma once

#include <cstdint>

#include "msms/peptide/ion.h"
#include "msms/peptide/series_registry.h"

namespace radida::msms {

/// An index among the bins, peaks or matches of a pass.
using Index = std::int32_t;
inline constexpr Index kNone = -1;

struct LibraryPeak {
  double mz = 0.0;
  double intensity = 0.0;
  Index index_in_record = 0;
  /// Peaks outside the m/z range wait for the second pass, which may shift them into it.
  bool in_range = true;
  bool is_copy = false;  ///< a second try of the peak, as doubly charged
  Annotation annotation;
  std::int32_t series = kNoSeries;

  // What a pass finds.
  double weighted = 0.0;  ///< the intensity as it enters the score
  Index bin = kNone;      ///< of the match that lists the peak
  bool matched = false;   ///< also when it has no weight, and so no match lists it
  bool apportioned = false;

  bool is_ignored() const { return annotation.traits.has(Trait::Ignored); }
};

}  // namespace radida::msms
