// The one object that outlives the host's calls.
#include "search_api/engine.h"

namespace radida::api {

Engine& process_engine() {
  static Engine engine;
  return engine;
}

}  // namespace radida::api
