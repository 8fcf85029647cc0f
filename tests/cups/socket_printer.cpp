/*
 * Listens on a loopback port and hands out each incoming connection as one print job. next_job
 * accepts a connection and gathers its bytes until the sender closes it. A single deadline, fixed
 * at the start, covers both the wait for the connection and the reading, so a slow sender does not
 * stretch the time-out.
 */
#include "tests/cups/socket_printer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace velmora::test {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until fd is readable; false when the deadline passes first.
bool readable_before(int fd, Clock::time_point deadline) {
    for (;;) {
        // Worked out afresh on each round, because a signal can interrupt poll. The cast cuts
        // towards zero: a deadline missed by less than 1 ms gives 0, and poll still looks once, so
        // a zero time-out can find a connection already waiting.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

}  // namespace

SocketPrinter::SocketPrinter() : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // sin_port stays 0, so bind picks a free port and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Taken before close, which may change errno.
        const std::string cause = std::strerror(errno);
        if (listener_ >= 0) ::close(listener_);
        throw std::runtime_error("no listening socket on 127.0.0.1: " + cause);
    }
    port_ = ntohs(address.sin_port);
}

SocketPrinter::~SocketPrinter() { ::close(listener_); }

std::optional<std::string> SocketPrinter::next_job(std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    if (!readable_before(listener_, deadline)) return std::nullopt;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return std::nullopt;
    std::string job;
    char buffer[65536];
    while (readable_before(connection, deadline)) {
        const ssize_t got = ::read(connection, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // 0 means the sender has closed and the job is complete, even if empty; an error discards
        // what has come so far.
        if (got <= 0) {
            ::close(connection);
            if (got < 0) return std::nullopt;
            return job;
        }
        job.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(connection);
    return std::nullopt;
}

}  // namespace velmora::test
