// Typed views of the host's request record, for the handlers of the search codes.
#pragma once

#include <radida/request.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "base/progress.h"
#include "base/status.h"
#include "base/text.h"
#include "search_api/engine.h"
#include "storage/spectrum/record.h"

namespace radida::api {

/// Packed: read and assign its fields, but bind no reference to one. It goes no deeper than
/// search_api/; handlers pass its contents on as typed arguments.
using Request = radida_request;

/// Carries out one search code. The dispatcher has checked the pointers that the code needs.
using Handler = Status (*)(Engine& engine, Request& request);

inline std::string_view request_text(const Request& request) { return field_text(request.text); }

inline bool has_option(const Request& request, radida_option option) {
  return (request.option_word & static_cast<std::uint32_t>(option)) != 0;
}

/// All the room in the request's locator list.
inline std::span<Locator> locator_room(const Request& request) {
  return buffer_of(request.locators, static_cast<std::int32_t>(request.capacity));
}

inline ProgressChannel progress_channel(const Engine& engine, const Request& request) {
  return {request.progress_callback, request.work.words.progress_tag, request.progress_start,
          request.progress_end, &engine.clock};
}

}  // namespace radida::api
