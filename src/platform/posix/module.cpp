// A shared object has no resources.
#include "platform/module.h"

namespace radida::platform {

ByteView module_resource(ResourceId /*id*/) { return {}; }

}  // namespace radida::platform
