#include "platform/terminal/terminal_restore.h"

#include <termios.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

#include "common/cleanup_list.h"
#include "platform/process/cleanup_on_signals.h"
#include "platform/terminal/tty_write.h"

namespace velmora {

namespace {

// The hand-back, the process's one, in the order it is set up: each part
// is written before the signal handling that reads it can reach it, and
// taken down in the reverse order by finish_terminal_restore().
struct HandBack {
    // 1. prepare_terminal_restore(): the terminal and its modes.
    int fd = -1;
    bool have_saved_modes = false;
    termios saved_modes{};

    // 2. arm_terminal_restore(): what leaving writes, then the hand-back
    //    on the clean-up list.
    std::array<char, 512> leave_bytes{};
    std::size_t leave_length = 0;
    CleanupEntry on_the_list;
    // Whether the terminal is ours to hand back; disarmed and rearmed while
    // curses leaves and takes it back itself.
    std::atomic<bool> armed{false};

    // 3. take_over_stop_signal(): curses' stop handler with ours in front.
    struct sigaction curses_stop_action {};
    std::array<char, 128> stop_bytes{};
    std::size_t stop_length = 0;
    bool stop_taken_over = false;
    std::atomic<unsigned> continued{0};
};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads this flag");
static_assert(std::atomic<unsigned>::is_always_lock_free, "the signal handler counts in it");

HandBack hand_back;

void restore_modes() noexcept {
    if (hand_back.have_saved_modes) {
        ::tcsetattr(hand_back.fd, TCSANOW, &hand_back.saved_modes);
    }
}

// What a signal that ends the program does for the terminal.
void hand_back_on_signal() noexcept {
    restore_terminal();
    // Handed over to another program that has ended since: its modes may
    // be left behind.
    restore_modes();
}

extern "C" void on_stop_signal(int signal_number) {
    int saved_errno = errno;
    if (hand_back.armed) {
        write_to_terminal(hand_back.fd, {hand_back.stop_bytes.data(), hand_back.stop_length});
    }
    hand_back.curses_stop_action.sa_handler(
        signal_number);  // returns once the program is continued
    ++hand_back.continued;
    errno = saved_errno;
}

}  // namespace

void prepare_terminal_restore(int fd) {
    hand_back.fd = fd;
    hand_back.have_saved_modes = ::tcgetattr(fd, &hand_back.saved_modes) == 0;
    clean_up_on_ending_signals();
}

void arm_terminal_restore(std::string_view leave_sequence) {
    hand_back.leave_length = std::min(leave_sequence.size(), hand_back.leave_bytes.size());
    std::memcpy(hand_back.leave_bytes.data(), leave_sequence.data(), hand_back.leave_length);
    hand_back.armed = true;
    hand_back.on_the_list = CleanupEntry::call(hand_back_on_signal);
}

bool terminal_restore_armed() noexcept { return hand_back.armed; }

void disarm_terminal_restore() noexcept {
    hand_back.armed = false;
    restore_modes();
}

void rearm_terminal_restore() noexcept { hand_back.armed = true; }

void take_over_stop_signal(std::string_view before_stop) {
    struct sigaction current {};
    ::sigaction(SIGTSTP, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler == SIG_DFL ||
        current.sa_handler == SIG_IGN) {
        return;
    }
    hand_back.curses_stop_action = current;
    hand_back.stop_length = std::min(before_stop.size(), hand_back.stop_bytes.size());
    std::memcpy(hand_back.stop_bytes.data(), before_stop.data(), hand_back.stop_length);
    struct sigaction ours {};
    ours.sa_handler = on_stop_signal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = 0;  // no SA_RESTART: the wait for a key ends when the program goes on
    ::sigaction(SIGTSTP, &ours, nullptr);
    hand_back.stop_taken_over = true;
}

unsigned times_continued() noexcept { return hand_back.continued; }

void finish_terminal_restore() noexcept {
    disarm_terminal_restore();
    if (hand_back.stop_taken_over) {
        ::sigaction(SIGTSTP, &hand_back.curses_stop_action, nullptr);
        hand_back.stop_taken_over = false;
    }
    hand_back.on_the_list.leave();
}

void restore_terminal() noexcept {
    if (!hand_back.armed.exchange(false)) {
        return;
    }
    write_to_terminal(hand_back.fd, {hand_back.leave_bytes.data(), hand_back.leave_length});
    restore_modes();
}

}  // namespace velmora
