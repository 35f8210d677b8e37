// The exports that take a search I/O block.
#include <radida/radida.h>

#include "search_api/call.h"
#include "search_api/legacy/entry.h"

namespace radida::api {
namespace {

// Runs a numbered operation on the host's I/O block inside run_contained and stores the outcome in
// the block's result field, since these exports return nothing. The two entry points differ in the
// listener they pass and in guarded_call, which the CLI one holds while it runs, so that a nested
// CLI call gets RADIDA_E_BUSY.
void run_operation(std::uint32_t operation, radida_search_io& io, legacy::Listener listener) {
  Engine& engine = process_engine();
  io.result = result_code(run_contained(
      engine, [&] { return legacy::oldsearch_run(engine, operation, io, listener); }));
}

}  // namespace
}  // namespace radida::api

void radida_search(uint32_t operation, radida_search_io* io) {
  // With no block there is nowhere to put a result, so the call ends silently.
  if (io == nullptr) return;
  radida::api::run_operation(operation, *io, radida::api::legacy::Listener::OfOpening);
}

void RADIDA_SEARCH(uint32_t operation, radida_search_io* io) { radida_search(operation, io); }

void radida_search_CLI(uint32_t operation, radida_search_io* io) {
  radida::api::Engine& engine = radida::api::process_engine();
  if (io == nullptr) return;
  if (engine.guarded_call) {
    io->result = RADIDA_E_BUSY;
    return;
  }
  // Set only after the early returns, so that a refused call does not clear the flag of the one
  // still running.
  engine.guarded_call = true;
  radida::api::run_operation(operation, *io, radida::api::legacy::Listener::OfThisCall);
  engine.guarded_call = false;
}
