// The tests that a spectrum must pass after a range search has found its key.
#pragma once

#include <optional>

#include "engine/constraints/constraints.h"
#include "storage/formula/mass_keys.h"
#include "storage/library/reading/spectrum_reader.h"

namespace radida::api {

/// Reads a candidate only when there is something to test. The libraries must outlive it.
class CandidateFilter {
 public:
  /// Index keys hold a precursor only to a hundredth, so `precursor` is tested on the spectrum.
  CandidateFilter(LibrarySet& libraries, std::optional<engine::Constraints> constraints,
                  std::optional<PrecursorWindow> precursor);

  /// Whether the candidate is kept, or CandidateUnreadable.
  Result<bool> filter_range_candidate(Locator locator);

 private:
  LibrarySet& libraries_;
  std::optional<engine::Constraints> constraints_;
  std::optional<PrecursorWindow> precursor_;
  SpectrumReader reader_;
  ReadOptions read_options_;
  OwnedSpectrum spectrum_;
};

}  // namespace radida::api
