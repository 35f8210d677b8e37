// The one door through which every search code runs.
#pragma once

#include <cstdint>

#include "search_api/engine.h"
#include "search_api/request.h"

namespace radida::api {

/// Runs one search code and returns the request's result. A call from inside another, as from a
/// progress callback, is refused with Busy.
Status dispatch(Engine& engine, Request& request, std::uint32_t code) noexcept;

}  // namespace radida::api
