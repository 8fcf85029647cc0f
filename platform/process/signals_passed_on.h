#pragma once

#include <signal.h>
#include <sys/types.h>

namespace velmora {

// While a program runs in the caller's place, every signal that would end
// the caller (see ending_signals()) goes on to the program, and the caller
// ends by the first of them only once the program has ended, so that the
// program hands the terminal back first; meanwhile the caller writes
// nothing to the terminal. SIGTSTP goes on too: the program hands the
// terminal back and stops, and the caller stops after it (see
// stop_as_the_program()). Ctrl-C and Ctrl-\ typed at the terminal reach the
// program by themselves (it is in the foreground group) and stay the
// program's to act on. A signal the caller ignores stays ignored. Only one
// may exist at a time.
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
    // The program has stopped by stop_signal: the caller stops as well,
    // so that whoever started it gets the terminal back, and returns once
    // it is continued.
    void stop_as_the_program(int stop_signal) noexcept;
    // The child has ended but is not yet reaped, so its id cannot have been
    // given to another process: nothing more goes to it. The first signal
    // passed on that would end the caller, or 0.
    int stop_passing() noexcept;

private:
    sigset_t passed_{};
    sigset_t earlier_mask_{};
};

}  // namespace velmora
