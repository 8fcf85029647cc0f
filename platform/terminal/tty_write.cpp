#include "platform/terminal/tty_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace velmora {

namespace {

// Waits until fd takes bytes again; false if it never will.
bool wait_writable(int fd) noexcept {
    pollfd p{fd, POLLOUT, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        return ready > 0 && (p.revents & POLLOUT) != 0;
    }
}

}  // namespace

void write_to_terminal(int fd, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EINTR) {
            continue;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return;  // a terminal that is gone shows nothing anyway
        } else if (!wait_writable(fd)) {
            return;
        }
    }
}

}  // namespace velmora
