#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

namespace velmora::test {

// Whether the process runs (a zombie no longer does).
bool process_alive(pid_t pid);
// The processes of a process group that still run.
std::vector<pid_t> live_processes_in_group(pid_t group);
// Whether still_running turns false within five seconds: a process sent
// SIGKILL dies when it is next scheduled, not when kill returns.
bool ends_soon(const std::function<bool()>& still_running);

}  // namespace velmora::test
