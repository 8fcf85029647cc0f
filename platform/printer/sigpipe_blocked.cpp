#include "platform/printer/sigpipe_blocked.h"

#include <pthread.h>

#include <ctime>

namespace velmora {

SigpipeBlocked::SigpipeBlocked() {
    sigemptyset(&sigpipe_);
    sigaddset(&sigpipe_, SIGPIPE);
    was_pending_ = pending();
    pthread_sigmask(SIG_BLOCK, &sigpipe_, &old_mask_);
}

SigpipeBlocked::~SigpipeBlocked() {
    if (!was_pending_ && pending()) {
        const timespec no_wait{0, 0};
        sigtimedwait(&sigpipe_, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
}

bool SigpipeBlocked::pending() {
    sigset_t set;
    sigpending(&set);
    return sigismember(&set, SIGPIPE) == 1;
}

}  // namespace velmora
