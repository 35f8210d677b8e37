// What a spectrum search is given, and what comes of it.
#pragma once

#include <cstdint>
#include <optional>

#include "base/progress.h"
#include "base/status.h"
#include "engine/comparison/candidate_cache.h"
#include "engine/comparison/fragment_cache.h"
#include "engine/comparison/walk_cache.h"
#include "engine/constraints/constraints.h"
#include "engine/hits/hit_list.h"

namespace radida::engine {

struct Search {
  LibrarySet& libraries;
  CandidateCache& cache;
  /// Its peak count must be valid. The MS/MS engine may give it its charge.
  SpectrumRecord& query;
  SearchOptions options;
  const ConstraintBlock* constraints = nullptr;
  ListOptions list;
  ProgressChannel progress;
  /// Lets MS/MS searches pass over spectra that cannot score; none: every spectrum is compared.
  FragmentCache* fragments = nullptr;
  /// Lets one-pass searches take their candidates from the walks of earlier ones.
  WalkCache* walks = nullptr;
};

struct SearchOutcome {
  /// Ok also after a cancel. HitLost and KeyScanFailed come with the hits that were found.
  Status status = Status::Ok;
  /// Nothing when no spectrum got as far as being scored, and after a cancel or a failed read.
  std::optional<HitList> list;
  std::uint32_t compared = 0;
};

}  // namespace radida::engine
