// Everything that lives from one call of the host's to the next.
#pragma once

#include "chem/stores/structure_stores.h"
#include "chem/substructures/estimator.h"
#include "engine/comparison/candidate_cache.h"
#include "engine/comparison/fragment_cache.h"
#include "engine/comparison/walk_cache.h"
#include "engine/presearch/host_presearch.h"
#include "isam/instance.h"
#include "lookup/key_lookup.h"
#include "lookup/names/name_search.h"
#include "maintenance/peaks/id_list_memory.h"
#include "platform/clock.h"
#include "search_api/legacy/state.h"
#include "storage/library/set/library_set.h"

namespace radida::api {

/// Owns the state of all layers and hands it down by reference. Members may refer to those above
/// them. The exports share one Engine; a test may make its own.
struct Engine {
  Engine() = default;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Whatever a member keeps about the open libraries is dropped or renewed in these three.

  /// Lets go of every file, so that the host may move or replace it. Files reopen on demand.
  void close_files();
  Status open_libraries(std::span<const LibraryFolder> folders);
  /// The settings and the selection stay.
  void close_libraries();

  platform::CoarseClock clock;
  isam::Instance isam;
  LibrarySet libraries{isam, built_in_name_corrections()};
  lookup::IdWalk id_walk;
  lookup::NameSearch names;
  engine::PresearchMemory presearch{libraries};
  engine::CandidateCache candidates{libraries};
  engine::FragmentCache fragments{libraries};
  engine::WalkCache walks{libraries};
  std::optional<engine::HostPresearch> host_presearch;
  legacy::State legacy;
  chem::StructureStores structures{libraries};
  maintenance::IdListMemory id_lists;
  chem::SubstructureEstimator substructures{isam};

  /// Set for the whole of one search code.
  bool running = false;
  /// Set for the whole of one call of a _CLI entry, which may run several search codes.
  bool guarded_call = false;
};

/// The Engine behind the exports.
Engine& process_engine();

}  // namespace radida::api
