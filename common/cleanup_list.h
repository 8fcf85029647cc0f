#pragma once

#include <signal.h>
#include <sys/types.h>

namespace velmora {

// The process's list of what a signal that ends the program must undo
// first: a file being written (a side file, an archive copy), a child's
// process group, the terminal. Each thing joins when it is made and leaves
// when it is done, as git's temporary files do; the signal handling of
// every program runs the list (clean_up_on_ending_signals()).
class CleanupEntry {
public:
    // Removes the file. A path too long to keep is left to the next
    // rewrite's clean-up of leftovers.
    static CleanupEntry remove_file(const char* path) noexcept;
    // Kills the process group.
    static CleanupEntry kill_group(pid_t group) noexcept;
    // Calls undo, which must be async-signal-safe.
    static CleanupEntry call(void (*undo)() noexcept) noexcept;

    CleanupEntry() noexcept = default;
    CleanupEntry(CleanupEntry&& other) noexcept;
    CleanupEntry& operator=(CleanupEntry&& other) noexcept;
    CleanupEntry(const CleanupEntry&) = delete;
    CleanupEntry& operator=(const CleanupEntry&) = delete;
    ~CleanupEntry() { leave(); }

    // Done: nothing is undone for it any more.
    void leave() noexcept;

private:
    explicit CleanupEntry(int slot) noexcept : slot_(slot) {}
    int slot_ = -1;
};

// Holds back every signal while it lives, so that a thing is made and joins
// the list in one step: a signal between the two would leave it behind.
class SignalsHeldBack {
public:
    SignalsHeldBack() noexcept;
    ~SignalsHeldBack();
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

private:
    sigset_t earlier_{};
};

// Undoes everything on the list: the files are removed, then the groups
// killed, then the calls made, the one that joined last first. Each entry
// is undone once. Async-signal-safe.
void run_cleanup_list() noexcept;

}  // namespace velmora
