#pragma once

#include <signal.h>

namespace velmora {

// Blocks SIGPIPE while it lives, so that writing to a command that stopped
// reading fails with EPIPE instead of ending the program. A SIGPIPE raised
// meanwhile by such a write is taken away before the old mask comes back;
// one sent by another process is raised again once the old mask is back.
class SigpipeBlocked {
public:
    SigpipeBlocked();
    ~SigpipeBlocked();
    SigpipeBlocked(const SigpipeBlocked&) = delete;
    SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

private:
    static bool pending();

    sigset_t sigpipe_;
    sigset_t old_mask_;
    bool was_pending_ = false;
};

}  // namespace velmora
