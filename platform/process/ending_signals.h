#pragma once

#include <signal.h>

#include <array>

namespace velmora {

// Every signal whose default action ends the program and that a handler
// can catch: the ones after which the terminal must still be handed back.
// The real-time signals are among them.
sigset_t ending_signals() noexcept;

// Whether the signal comes from a fault of the program itself (a bad
// address, an illegal instruction, a division by zero) rather than from
// kill() or the terminal: returning from its handler runs the faulting
// instruction again, so a handler lets the earlier handling take it
// instead of raising it. Async-signal-safe.
bool from_a_fault(int signal_number, const siginfo_t& info) noexcept;

// act(signal_number) for every signal in the set, in the order of their numbers.
template <typename Act>
void for_each_signal(const sigset_t& set, Act act) {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (sigismember(&set, signal_number) == 1) act(signal_number);
    }
}

// What a set of signals did before we handled them: saved, our handler put
// in place where they were not ignored, given back.
class SavedSignalActions {
public:
    void save(const sigset_t& set) noexcept {
        for_each_signal(set, [this](int s) { ::sigaction(s, nullptr, &earlier_[s]); });
    }
    void install_unless_ignored(const sigset_t& set, const struct sigaction& ours) noexcept {
        for_each_signal(set, [this, &ours](int s) {
            if (earlier_[s].sa_handler != SIG_IGN) ::sigaction(s, &ours, nullptr);
        });
    }
    void restore(const sigset_t& set) const noexcept {
        for_each_signal(set, [this](int s) { give_back(s); });
    }
    // Async-signal-safe.
    void give_back(int signal_number) const noexcept {
        ::sigaction(signal_number, &earlier_[signal_number], nullptr);
    }

private:
    std::array<struct sigaction, NSIG> earlier_{};
};

}  // namespace velmora
