#pragma once

#include <sys/types.h>

#include <vector>

namespace velmora::test {

// Whether the process runs (a zombie no longer does).
bool process_alive(pid_t pid);
// The processes of a process group that still run.
std::vector<pid_t> live_processes_in_group(pid_t group);

}  // namespace velmora::test
