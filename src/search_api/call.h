// The frame around all work that an export does.
#pragma once

#include "base/status.h"
#include "search_api/engine.h"

namespace radida::api {

/// Runs `work`, which gives a Status or a number. No exception leaves, and no file stays locked.
template <typename Work>
auto run_contained(Engine& engine, Work work) noexcept {
  using Answer = decltype(work());
  // Only a failed allocation is expected to throw.
  auto answer = static_cast<Answer>(Status::NoMemory);
  try {
    answer = work();
  } catch (...) {
    // The answer stands as set above.
  }
  engine.isam.release_locks();
  return answer;
}

}  // namespace radida::api
