/*
 * Opens a pseudo-terminal and gathers what arrives at its master. Both readers fill one buffer in
 * steps of at most 100 ms, so bytes that one call leaves over are the first that the next one
 * returns.
 */
#include "tests/support/terminal/pty_pair.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace velmora::harness {

PtyPair::PtyPair(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
}

PtyPair::~PtyPair() {
    close_slave();
    ::close(master_);
}

void PtyPair::close_slave() {
    if (slave_ >= 0) ::close(slave_);
    // Lets the destructor call this again after an early close.
    slave_ = -1;
}

void PtyPair::read_some(int wait_ms) {
    pollfd ready{master_, POLLIN, 0};
    // Silence or an interrupted poll adds nothing; the callers' loops decide whether to go on.
    if (::poll(&ready, 1, wait_ms) != 1 || (ready.revents & POLLIN) == 0) return;
    char buffer[4096];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got > 0) received_.append(buffer, static_cast<std::size_t>(got));
}

std::optional<std::string> PtyPair::read_through(std::string_view last,
                                                 std::chrono::milliseconds timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    while (received_.find(last) == std::string::npos) {
        if (std::chrono::steady_clock::now() > give_up) return std::nullopt;
        read_some(100);
    }
    // With "ab;cd" and ";" this returns "ab;" and keeps "cd".
    const std::size_t end = received_.find(last) + last.size();
    std::string bytes = received_.substr(0, end);
    received_.erase(0, end);
    return bytes;
}

std::string PtyPair::read_available() {
    // Starting one off the real size makes the first pass run even when nothing is buffered.
    for (std::size_t before = received_.size() + 1; before != received_.size();) {
        before = received_.size();
        read_some(100);
    }
    return std::exchange(received_, {});
}

}  // namespace velmora::harness
