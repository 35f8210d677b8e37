// The exports that take a request record.
#include <radida/radida.h>

#include "search_api/dispatcher.h"

// Hands a request record to dispatch and returns its status as a result code; the CLI form wraps
// the same call in the engine's guarded_call flag and refuses to nest.
int32_t newsearch(radida_request* request, uint32_t search_code) {
  radida::api::Engine& engine = radida::api::process_engine();
  // Answered before the null check, so a host can ask this without a record.
  if (search_code == RADIDA_IS_RUNNING) return engine.running ? 1 : 0;
  if (request == nullptr) return RADIDA_E_BAD_ARGUMENT;
  return result_code(radida::api::dispatch(engine, *request, search_code));
}

int32_t newsearch_CLI(radida_request* request, uint32_t search_code) {
  radida::api::Engine& engine = radida::api::process_engine();
  // Tested ahead of everything else, so during a guarded call even RADIDA_IS_RUNNING gets
  // RADIDA_E_BUSY here.
  if (engine.guarded_call) {
    if (request != nullptr) request->result = RADIDA_E_BUSY;
    return RADIDA_E_BUSY;
  }
  engine.guarded_call = true;
  const int32_t result = newsearch(request, search_code);
  engine.guarded_call = false;
  return result;
}
