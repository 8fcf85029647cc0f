#include "platform/process/parent_death.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace velmora {

void hang_up_when_parent_dies() {
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGHUP);
    // A parent that died before the request was made sends nothing.
    if (::getppid() != parent) ::raise(SIGHUP);
}

}  // namespace velmora
