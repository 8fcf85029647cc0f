#include "platform/printer/sigpipe_blocked.h"

#include <pthread.h>
#include <unistd.h>

#include <ctime>

namespace velmora {

SigpipeBlocked::SigpipeBlocked() {
    sigemptyset(&sigpipe_);
    sigaddset(&sigpipe_, SIGPIPE);
    was_pending_ = pending();
    pthread_sigmask(SIG_BLOCK, &sigpipe_, &old_mask_);
}

SigpipeBlocked::~SigpipeBlocked() {
    bool sent_by_another = false;
    if (!was_pending_ && pending()) {
        const timespec no_wait{0, 0};
        siginfo_t info{};
        // A write to a command that stopped reading raises it with our own
        // id; one that another process sent is meant, and ends the program.
        sent_by_another =
            sigtimedwait(&sigpipe_, &info, &no_wait) == SIGPIPE && info.si_pid != getpid();
    }
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    if (sent_by_another) raise(SIGPIPE);
}

bool SigpipeBlocked::pending() {
    sigset_t set;
    sigpending(&set);
    return sigismember(&set, SIGPIPE) == 1;
}

}  // namespace velmora
