/*
 * Turns SIGWINCH into bytes on a pipe: the handler writes one, a poll on the read end wakes, and
 * take_resizes empties the pipe, so several resizes in a row count as one.
 */
#include "platform/terminal/resize_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace velmora {

namespace {

int pipe_ends[2] = {-1, -1};

void on_resize(int) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(pipe_ends[1], &byte, 1);  // full: one is enough
    errno = saved;
}

}  // namespace

void watch_resizes() {
    if (pipe_ends[0] >= 0) return;
    // Without O_NONBLOCK the read that finds the pipe empty would hang, as would a handler writing
    // to a full one.
    if (pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("Die Größe des Terminals kann nicht verfolgt werden.");
    }
    struct sigaction action {};
    action.sa_handler = on_resize;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
}

int resize_fd() { return pipe_ends[0]; }

bool take_resizes() {
    char bytes[64];
    bool resized = false;
    while (pipe_ends[0] >= 0 && read(pipe_ends[0], bytes, sizeof bytes) > 0) resized = true;
    return resized;
}

}  // namespace velmora
