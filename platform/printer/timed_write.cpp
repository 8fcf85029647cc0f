/*
 * Pushes bytes into a descriptor by writing until nothing is taken, then polling before the next
 * try. The time-out counts from the last accepted bytes, not from the start, so a long job passes
 * as long as no single gap reaches it.
 */
#include "platform/printer/timed_write.h"

#include "platform/printer/printer_job.h"
#include "platform/printer/sigpipe_blocked.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace velmora {

using Clock = std::chrono::steady_clock;

void write_within_timeout(int fd, std::string_view bytes, const JobWait& wait,
                          const std::string& target) {
    SigpipeBlocked sigpipe_blocked;
    Clock::time_point last_taken = Clock::now();
    bool stalled = false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            last_taken = Clock::now();
            stalled = false;
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        // A result of 0 is handled like a full buffer and goes on to the wait.
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            fail_printer(target, printer_cause(errno));
        }

        // The last poll() reported an event but write() still took nothing; without this pause the
        // loop would spin.
        if (stalled) std::this_thread::sleep_for(printer_retry_step);
        wait.stop_if_asked(last_taken, target);
        const Clock::time_point now = Clock::now();
        const Clock::time_point deadline = last_taken + wait.timeout;
        if (now >= deadline) fail_printer_timeout(target);
        // Rounded up, since 0.4 ms cut to 0 would make poll() return at once, again and again
        // until the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        pollfd ready{fd, POLLOUT, 0};
        // Ready, yet taking nothing, is what the wait before the next try is for.
        stalled = ::poll(&ready, 1, static_cast<int>(wait.next_wait(left).count())) > 0;
    }
}

}  // namespace velmora
