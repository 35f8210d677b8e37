// What tests may ask of a POSIX system.
#include "support/system.h"

#include <sys/resource.h>

#include <csignal>

#include "chem/inchi/binding.h"

namespace radida::test {

bool has_inchi() { return chem::inchi_binding().has_value(); }

bool with_full_disk(std::uint64_t size, const std::function<void()>& action) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit full = {size, limit.rlim_max};
  // Going past the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
  // write fail with EFBIG. Only the soft limit drops, so it can be raised again afterwards.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &full);
  action();
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, handler);
  return true;
}

}  // namespace radida::test
