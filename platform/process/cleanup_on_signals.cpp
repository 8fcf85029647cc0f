#include "platform/process/cleanup_on_signals.h"

#include <cerrno>
#include <csignal>

#include "common/cleanup_list.h"
#include "platform/process/ending_signals.h"

namespace velmora {
namespace {

SavedSignalActions earlier_actions;
bool installed = false;

extern "C" void on_ending_signal(int signal_number, siginfo_t* info, void*) {
    const int saved_errno = errno;
    run_cleanup_list();
    if (from_a_fault(signal_number, *info)) {
        // The faulting instruction runs again on return and meets the
        // earlier handling.
        earlier_actions.give_back(signal_number);
        errno = saved_errno;
        return;
    }
    // The default action goes back only now: with SA_RESETHAND a second
    // signal arriving as this one is delivered (a signal to the whole group
    // that velmora also passes on to zeilex) could end the program before
    // the list has run. The ending signals stay blocked until this handler
    // returns; then the one raised here ends the program.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    ::raise(signal_number);
    errno = saved_errno;
}

}  // namespace

void clean_up_on_ending_signals() {
    if (installed) return;
    installed = true;
    const sigset_t ending = ending_signals();
    earlier_actions.save(ending);
    struct sigaction action {};
    action.sa_sigaction = on_ending_signal;
    action.sa_mask = ending;
    action.sa_flags = SA_SIGINFO;
    earlier_actions.install_unless_ignored(ending, action);
}

}  // namespace velmora
