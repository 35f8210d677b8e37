// Everything that lives from one call of the host's to the next.
#pragma once

#include "isam/instance.h"
#include "platform/clock.h"

namespace radida::api {

/// Owns the state of all layers and hands it down by reference. Members may refer to those above
/// them. The exports share one Engine; a test may make its own.
struct Engine {
  Engine() = default;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  platform::SteadyClock clock;
  isam::Instance isam;

  /// Set for the whole of one search code.
  bool running = false;
  /// Set for the whole of one call of a _CLI entry, which may run several search codes.
  bool guarded_call = false;
};

/// The Engine behind the exports.
Engine& process_engine();

}  // namespace radida::api
