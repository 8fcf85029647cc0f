#pragma once

#include <sys/types.h>

namespace velmora {

// A process group of our own (a print command) that must not outlive the
// program when a signal ends it. One print job runs at a time, so one
// group is kept.
void end_group_with_program(pid_t group) noexcept;
// The group's leader has ended and is about to be reaped, after which its
// id may name another process.
void let_group_outlive_program(pid_t group) noexcept;

// Kills the kept group. Async-signal-safe: the fatal-signal handler calls it.
void end_child_groups() noexcept;

}  // namespace velmora
