// What tests may ask of Windows.
#include "support/system.h"

namespace radida::test {

bool with_full_disk(std::uint64_t /*size*/, const std::function<void()>& /*action*/) {
  return false;
}

}  // namespace radida::test
