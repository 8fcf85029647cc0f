#include "platform/process/signals_passed_on.h"

#include <array>
#include <atomic>
#include <cerrno>

#include "platform/process/ending_signals.h"

namespace velmora {
namespace {

std::atomic<pid_t> receiver{0};
std::atomic<int> first_passed{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "the signal handler reads it");
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler writes it");

// One set of passed signals at a time, so one set of earlier actions.
SavedSignalActions earlier_actions;

sigset_t passed_signals() noexcept {
    sigset_t passed = ending_signals();
    sigaddset(&passed, SIGTSTP);
    return passed;
}

// The terminal sends Ctrl-C and Ctrl-\ to its whole foreground group: the
// program has had them already and decides itself what they mean.
bool from_the_terminal(int signal_number, const siginfo_t* info) {
    return (signal_number == SIGINT || signal_number == SIGQUIT) && info->si_code == SI_KERNEL;
}

extern "C" void pass_on(int signal_number, siginfo_t* info, void*) {
    if (from_the_terminal(signal_number, info)) return;
    const int saved_errno = errno;
    const pid_t child = receiver.load();
    if (from_a_fault(signal_number, *info)) {
        // The caller itself is broken: the program is ended so that it
        // hands the terminal back, and the fault, met again on return,
        // goes to the earlier handling.
        if (child > 0) ::kill(child, SIGTERM);
        earlier_actions.give_back(signal_number);
        errno = saved_errno;
        return;
    }
    if (child > 0) ::kill(child, signal_number);
    if (signal_number != SIGTSTP) {
        int none = 0;
        first_passed.compare_exchange_strong(none, signal_number);
    }
    errno = saved_errno;
}

}  // namespace

SignalsPassedOn::SignalsPassedOn() : passed_(passed_signals()) {
    ::pthread_sigmask(SIG_BLOCK, &passed_, &earlier_mask_);
    receiver = 0;
    first_passed = 0;

    struct sigaction action {};
    action.sa_sigaction = pass_on;
    action.sa_mask = passed_;
    action.sa_flags = SA_SIGINFO;  // no SA_RESTART: the wait for the child sees each signal
    earlier_actions.save(passed_);
    earlier_actions.install_unless_ignored(passed_, action);
}

SignalsPassedOn::~SignalsPassedOn() {
    ::pthread_sigmask(SIG_BLOCK, &passed_, nullptr);
    receiver = 0;
    earlier_actions.restore(passed_);
    ::pthread_sigmask(SIG_SETMASK, &earlier_mask_, nullptr);
}

void SignalsPassedOn::pass_to(pid_t child) noexcept {
    receiver = child;
    ::pthread_sigmask(SIG_SETMASK, &earlier_mask_, nullptr);
}

void SignalsPassedOn::stop_as_the_program(int stop_signal) noexcept {
    // SIGTSTP is passed on here; for the stop it takes its default action
    // for a moment. Any other stop is taken as SIGSTOP, which nothing can
    // ignore.
    if (stop_signal != SIGTSTP) {
        ::raise(SIGSTOP);
        return;
    }
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction passing {};
    ::sigaction(SIGTSTP, &stop, &passing);
    ::raise(SIGTSTP);  // returns once continued
    ::sigaction(SIGTSTP, &passing, nullptr);
}

int SignalsPassedOn::stop_passing() noexcept {
    ::pthread_sigmask(SIG_BLOCK, &passed_, nullptr);
    receiver = 0;
    return first_passed;
}

}  // namespace velmora
