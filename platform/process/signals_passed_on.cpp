#include "platform/process/signals_passed_on.h"

#include <atomic>
#include <cerrno>
#include <iterator>

namespace velmora {
namespace {

constexpr int passed_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

std::atomic<pid_t> receiver{0};
std::atomic<int> first_passed{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "the signal handler reads it");
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler writes it");

// The terminal sends Ctrl-C and Ctrl-\ to its whole foreground group: the
// program has had them already and decides itself what they mean.
bool from_the_terminal(int signal_number, const siginfo_t* info) {
    return (signal_number == SIGINT || signal_number == SIGQUIT) && info->si_code == SI_KERNEL;
}

extern "C" void pass_on(int signal_number, siginfo_t* info, void*) {
    if (from_the_terminal(signal_number, info)) return;
    const int saved_errno = errno;
    if (const pid_t child = receiver.load(); child > 0) ::kill(child, signal_number);
    int none = 0;
    first_passed.compare_exchange_strong(none, signal_number);
    errno = saved_errno;
}

}  // namespace

SignalsPassedOn::SignalsPassedOn() {
    sigemptyset(&passed_);
    for (const int signal_number : passed_signals) sigaddset(&passed_, signal_number);
    ::pthread_sigmask(SIG_BLOCK, &passed_, &earlier_mask_);
    receiver = 0;
    first_passed = 0;

    static_assert(std::size(passed_signals) == std::size(decltype(earlier_actions_){}));
    struct sigaction action {};
    action.sa_sigaction = pass_on;
    action.sa_mask = passed_;
    action.sa_flags = SA_SIGINFO;  // no SA_RESTART: the wait for the child sees each signal
    for (std::size_t i = 0; i < std::size(passed_signals); ++i) {
        ::sigaction(passed_signals[i], nullptr, &earlier_actions_[i]);
        if (earlier_actions_[i].sa_handler != SIG_IGN) {
            ::sigaction(passed_signals[i], &action, nullptr);
        }
    }
}

SignalsPassedOn::~SignalsPassedOn() {
    ::pthread_sigmask(SIG_BLOCK, &passed_, nullptr);
    receiver = 0;
    for (std::size_t i = 0; i < std::size(passed_signals); ++i) {
        ::sigaction(passed_signals[i], &earlier_actions_[i], nullptr);
    }
    ::pthread_sigmask(SIG_SETMASK, &earlier_mask_, nullptr);
}

void SignalsPassedOn::pass_to(pid_t child) noexcept {
    receiver = child;
    ::pthread_sigmask(SIG_SETMASK, &earlier_mask_, nullptr);
}

int SignalsPassedOn::stop_passing() noexcept {
    ::pthread_sigmask(SIG_BLOCK, &passed_, nullptr);
    receiver = 0;
    return first_passed;
}

}  // namespace velmora
