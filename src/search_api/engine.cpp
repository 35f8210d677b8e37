// The one object that outlives the host's calls.
#include "search_api/engine.h"

#include "isam/guarded_vfs.h"
#include "maintenance/files/file_set.h"

namespace radida::api {

void Engine::close_files() {
  libraries.close_files();
  presearch = engine::PresearchMemory(libraries);
  candidates = engine::CandidateCache(libraries);
  fragments = engine::FragmentCache(libraries);
  walks = engine::WalkCache(libraries);
  structures.main.close();
  id_lists.clear();
  substructures.close();
  isam.close_idle_files();
}

Status Engine::open_libraries(std::span<const LibraryFolder> folders) {
  close_files();
  maintenance::sync_changed_libraries(libraries);
  host_presearch.reset();
  const Status status = libraries.open(folders);
  close_files();
  names.renew(libraries);
  return status;
}

void Engine::close_libraries() {
  close_files();
  maintenance::sync_changed_libraries(libraries);
  host_presearch.reset();
  libraries.close();
  names.free_caches();
}

Engine& process_engine() {
  // The engine's files close through SQLite's access to them, which must therefore outlive it.
  [[maybe_unused]] static const char* const access = isam::guarded_vfs();
  static Engine engine;
  return engine;
}

}  // namespace radida::api
