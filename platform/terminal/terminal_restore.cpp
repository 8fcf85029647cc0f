#include "platform/terminal/terminal_restore.h"

#include <termios.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

#include "platform/process/child_groups.h"
#include "platform/process/ending_signals.h"
#include "platform/terminal/tty_write.h"

namespace velmora {

namespace {

// Everything the signal handler touches is fixed before it can run.
const sigset_t ending = ending_signals();

int terminal_fd = -1;
bool have_saved_modes = false;
termios saved_modes{};
std::array<char, 512> leave_bytes{};
std::size_t leave_length = 0;
std::array<struct sigaction, NSIG> earlier_actions{};
bool handlers_installed = false;

std::atomic<bool> armed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads this flag");

struct sigaction curses_stop_action {};
bool stop_taken_over = false;
std::array<char, 128> stop_bytes{};
std::size_t stop_length = 0;
std::atomic<unsigned> continued{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "the signal handler counts in it");

void restore_modes() noexcept {
    if (have_saved_modes) {
        ::tcsetattr(terminal_fd, TCSANOW, &saved_modes);
    }
}

extern "C" void on_ending_signal(int signal_number, siginfo_t* info, void*) {
    int saved_errno = errno;
    end_child_groups();
    restore_terminal();
    // Handed over to another program that has ended since: its modes may
    // be left behind.
    restore_modes();
    if (from_a_fault(signal_number, *info)) {
        // The faulting instruction runs again on return and meets the
        // earlier handling: a sanitizer's report, or the default end.
        ::sigaction(signal_number, &earlier_actions[signal_number], nullptr);
        errno = saved_errno;
        return;
    }
    // The default action goes back only now: with SA_RESETHAND a second
    // signal arriving as this one is delivered (a signal to the whole group
    // that velmora also passes on to zeilex) could end the program before
    // the terminal is handed back. The ending signals stay blocked until
    // this handler returns; then the one raised here ends the program.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    ::raise(signal_number);
    errno = saved_errno;
}

extern "C" void on_stop_signal(int signal_number) {
    int saved_errno = errno;
    if (armed) {
        write_to_terminal(terminal_fd, {stop_bytes.data(), stop_length});
    }
    curses_stop_action.sa_handler(signal_number);  // returns once the program is continued
    ++continued;
    errno = saved_errno;
}

void install_handlers() {
    struct sigaction action {};
    action.sa_sigaction = on_ending_signal;
    action.sa_mask = ending;
    action.sa_flags = SA_SIGINFO;
    for_each_signal(ending, [&action](int signal_number) {
        if (earlier_actions[signal_number].sa_handler != SIG_IGN) {
            ::sigaction(signal_number, &action, nullptr);
        }
    });
    handlers_installed = true;
}

}  // namespace

void prepare_terminal_restore(int fd) {
    terminal_fd = fd;
    have_saved_modes = ::tcgetattr(fd, &saved_modes) == 0;
    for_each_signal(ending, [](int signal_number) {
        ::sigaction(signal_number, nullptr, &earlier_actions[signal_number]);
    });
}

void arm_terminal_restore(std::string_view leave_sequence) {
    leave_length = std::min(leave_sequence.size(), leave_bytes.size());
    std::memcpy(leave_bytes.data(), leave_sequence.data(), leave_length);
    armed = true;
    install_handlers();
}

bool terminal_restore_armed() noexcept { return armed; }

void disarm_terminal_restore() noexcept {
    armed = false;
    restore_modes();
}

void rearm_terminal_restore() noexcept { armed = true; }

void take_over_stop_signal(std::string_view before_stop) {
    struct sigaction current {};
    ::sigaction(SIGTSTP, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler == SIG_DFL ||
        current.sa_handler == SIG_IGN) {
        return;
    }
    curses_stop_action = current;
    stop_length = std::min(before_stop.size(), stop_bytes.size());
    std::memcpy(stop_bytes.data(), before_stop.data(), stop_length);
    struct sigaction ours {};
    ours.sa_handler = on_stop_signal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = 0;  // no SA_RESTART: the wait for a key ends when the program goes on
    ::sigaction(SIGTSTP, &ours, nullptr);
    stop_taken_over = true;
}

unsigned times_continued() noexcept { return continued; }

void finish_terminal_restore() noexcept {
    disarm_terminal_restore();
    if (stop_taken_over) {
        ::sigaction(SIGTSTP, &curses_stop_action, nullptr);
        stop_taken_over = false;
    }
    if (handlers_installed) {
        for_each_signal(ending, [](int signal_number) {
            ::sigaction(signal_number, &earlier_actions[signal_number], nullptr);
        });
        handlers_installed = false;
    }
}

void restore_terminal() noexcept {
    if (!armed.exchange(false)) {
        return;
    }
    write_to_terminal(terminal_fd, {leave_bytes.data(), leave_length});
    restore_modes();
}

}  // namespace velmora
