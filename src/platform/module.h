// Data that is built into the library's own file.
#pragma once

#include <cstdint>

#include "base/bytes.h"

namespace radida::platform {

struct ResourceId {
  std::uint16_t type;
  std::uint16_t name;
};

/// Valid while the library is loaded. Empty when there is none, as on a system without resources.
ByteView module_resource(ResourceId id);

}  // namespace radida::platform
