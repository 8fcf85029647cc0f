/*
 * Gives up root, group first: after setuid the process could no longer change its group.
 */
#include "tests/support/ordinary_user.h"

#include <unistd.h>

namespace velmora::test {

bool become_ordinary_user() {
    constexpr uid_t nobody = 65534;
    return ::geteuid() != 0 || (::setgid(nobody) == 0 && ::setuid(nobody) == 0);
}

}  // namespace velmora::test
