// What all kinds of trial share.
#include "reliability/trials.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

/// With the usual 256 MB of freed memory held back, forking would take most of a trial's time.
extern "C" [[gnu::visibility("default")]] const char* __asan_default_options() {
  return "quarantine_size_mb=16";
}

namespace radida::test {
namespace {

/// Hundreds of times what a trial takes.
constexpr unsigned kHangSeconds = 120;

// A passed EXPECT records no part, so the count grows with failures.
int result_count() {
  return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// The child inherits the failures that the parent had recorded: with 2 at the fork it passes if it
// still has 2 and fails with 3. `_exit` runs no destructors, so the parent's temporary folders
// survive the child, but it flushes no streams either, hence the `fflush`. A hang ends by SIGALRM,
// which counts as Failed.
[[noreturn]] void run_child(const std::function<void()>& work) {
  alarm(kHangSeconds);
  const int inherited = result_count();
  EXPECT_NO_THROW(work());
  std::fflush(nullptr);
  _exit(result_count() == inherited ? EXIT_SUCCESS : EXIT_FAILURE);
}

}  // namespace

int short_or_long(int few, int many) {
  return std::getenv("RADIDA_LONG_TRIALS") == nullptr ? few : many;
}

Ending in_child_process(const std::function<void()>& work) {
  return in_child_processes({work}).front();
}

std::vector<Ending> in_child_processes(const std::vector<std::function<void()>>& works) {
  // Output still buffered at the fork would be printed again by each child.
  std::fflush(nullptr);
  std::vector<pid_t> children;
  for (const std::function<void()>& work : works) {
    const pid_t child = fork();
    // `run_child` does not return, so the parent alone goes on to start the next child, before it
    // waits for any.
    if (child == 0) run_child(work);
    children.push_back(child);
  }

  std::vector<Ending> endings;
  for (const pid_t child : children) {
    // Stays nonzero if `waitpid` fails, so that a lost child does not pass.
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (status == 0) {
      endings.push_back(Ending::Passed);
    } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      endings.push_back(Ending::Killed);
    } else {
      ADD_FAILURE() << "the child ended: "
                    << (WIFEXITED(status) ? "Failed" : strsignal(WTERMSIG(status)));
      endings.push_back(Ending::Failed);
    }
  }
  return endings;
}

// Without the removal, files that `from` lacks would remain in `to`.
void copy_folder(const std::string& from, const std::string& to) {
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

}  // namespace radida::test
