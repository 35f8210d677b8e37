// The tests that a spectrum must pass after a range search has found its key.
#pragma once

#include <optional>

#include "engine/constraints/candidate_reader.h"
#include "storage/formula/mass_keys.h"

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
  engine::CandidateReader reader_;
  std::optional<PrecursorWindow> precursor_;
};

}  // namespace radida::api
