// The frame around every legacy operation.
#pragma once

#include <radida/legacy.h>

#include <cstdint>

#include "base/status.h"
#include "search_api/engine.h"

namespace radida::api::legacy {

/// Whose progress callback hears of an operation.
enum class Listener : std::uint8_t {
  OfOpening,   ///< the one that was given when the libraries were opened
  OfThisCall,  ///< the one in the block, if any
};

/// Checks the block, selects the libraries and runs the operation.
Status oldsearch_run(Engine& engine, std::uint32_t operation, radida_search_io& io,
                     Listener listener);

}  // namespace radida::api::legacy
