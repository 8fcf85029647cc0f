/*
 * Builds the set of signals that end the program by default and tells faults of the program itself
 * from signals that were sent.
 */
#include "platform/process/ending_signals.h"

#include <initializer_list>

namespace velmora {

sigset_t ending_signals() noexcept {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number :
         {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
          SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
          SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS}) {
        sigaddset(&set, signal_number);
    }
    // In glibc these limits are run-time values, not constants, so the range is walked here
    // instead of being listed above.
    for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) sigaddset(&set, real_time);
    return set;
}

bool from_a_fault(int signal_number, const siginfo_t& info) noexcept {
    switch (signal_number) {
        case SIGILL:
        case SIGBUS:
        case SIGFPE:
        case SIGSEGV: return info.si_code > 0;  // kill(), sigqueue() and raise() give 0 or less
        default: return false;
    }
}

}  // namespace velmora
