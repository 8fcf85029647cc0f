#pragma once

#include <signal.h>
#include <sys/types.h>

namespace velmora {

// While a program runs in the caller's place, SIGTERM, SIGHUP, SIGINT and
// SIGQUIT sent to the caller go on to the program, and the caller ends by
// the first of them only once the program has ended, so that the program
// hands the terminal back first. Ctrl-C and Ctrl-\ typed at the terminal
// reach the program by themselves (it is in the foreground group) and stay
// the program's to act on. A signal the caller ignores stays ignored.
// Only one may exist at a time.
class SignalsPassedOn {
public:
    // Holds the signals back until pass_to().
    SignalsPassedOn();
    // The earlier handling and mask back.
    ~SignalsPassedOn();
    SignalsPassedOn(const SignalsPassedOn&) = delete;
    SignalsPassedOn& operator=(const SignalsPassedOn&) = delete;

    // The mask the program should start with: the caller's own.
    const sigset_t& program_mask() const noexcept { return earlier_mask_; }

    // From now on the signals go to child, and those held back go at once.
    void pass_to(pid_t child) noexcept;
    // The child has ended but is not yet reaped, so its id cannot have been
    // given to another process: nothing more goes to it. The first signal
    // passed on, or 0.
    int stop_passing() noexcept;

private:
    sigset_t passed_{};
    sigset_t earlier_mask_{};
    struct sigaction earlier_actions_[4] = {};  // one for each signal passed on
};

}  // namespace velmora
