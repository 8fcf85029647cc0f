/*
 * Keeps one process group id in a lock-free atomic shared by normal code and a signal handler; 0
 * means none.
 */
#include "platform/process/child_groups.h"

#include <atomic>
#include <csignal>

namespace velmora {
namespace {

std::atomic<pid_t> kept_group{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "the signal handler reads it");

}  // namespace

void end_group_with_program(pid_t group) noexcept { kept_group = group; }

void let_group_outlive_program(pid_t group) noexcept {
    kept_group.compare_exchange_strong(group, 0);
}

void end_child_groups() noexcept {
    // Without the check, an empty slot would send SIGKILL to the program's own group.
    if (const pid_t group = kept_group.load(); group > 0) ::kill(-group, SIGKILL);
}

}  // namespace velmora
