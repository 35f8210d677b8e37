// What all kinds of trial share: their number, a process of their own, and a fresh library each.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace radida::test {

/// `many` when the environment has RADIDA_LONG_TRIALS.
int short_or_long(int few, int many);

enum class Ending : std::uint8_t { Passed, Killed, Failed };

/// Runs `work` in a child process, which passes if it fails no assertion. A crash or a hang fails
/// the test; SIGKILL does not. No library file may be open.
Ending in_child_process(const std::function<void()>& work);

/// The same with several at once, each in a process of its own. Gives their endings in order.
std::vector<Ending> in_child_processes(const std::vector<std::function<void()>>& works);

/// Makes `to` a copy of the folder `from`, whatever it was before.
void copy_folder(const std::string& from, const std::string& to);

}  // namespace radida::test
