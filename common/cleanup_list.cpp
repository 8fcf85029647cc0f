#include "common/cleanup_list.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <utility>

namespace velmora {
namespace {

enum class Kind : int { free, claimed, file, group, call };

// Fixed storage: the signal handler may neither allocate nor lock. A slot
// is claimed, filled, and only then shown to the handler by its kind.
struct Slot {
    std::atomic<Kind> kind{Kind::free};
    std::array<char, PATH_MAX> path{};
    pid_t group = 0;
    void (*undo)() noexcept = nullptr;
};
static_assert(std::atomic<Kind>::is_always_lock_free, "the signal handler reads the kinds");

// A side file, an archive copy, a print command's group and the terminal
// at once, with room to spare.
constexpr int slot_count = 16;
std::array<Slot, slot_count> slots;

int claim() noexcept {
    for (int i = 0; i < slot_count; ++i) {
        Kind expected = Kind::free;
        if (slots[i].kind.compare_exchange_strong(expected, Kind::claimed)) return i;
    }
    return -1;  // not kept: the list is full
}

void show(int slot, Kind kind) noexcept {
    if (slot >= 0) slots[slot].kind.store(kind, std::memory_order_release);
}

// Undoes the entries of one kind, the one that joined last first.
void undo_all(Kind kind) noexcept {
    for (int i = slot_count; i-- > 0;) {
        Kind expected = kind;
        if (!slots[i].kind.compare_exchange_strong(expected, Kind::claimed)) continue;
        switch (kind) {
            case Kind::file: ::unlink(slots[i].path.data()); break;
            case Kind::group: ::kill(-slots[i].group, SIGKILL); break;
            case Kind::call: slots[i].undo(); break;
            case Kind::free:
            case Kind::claimed: break;
        }
        // Claimed stays: a program that goes on after this (a fault left to
        // a sanitizer) must not undo it again when the entry leaves.
    }
}

}  // namespace

CleanupEntry CleanupEntry::remove_file(const char* path) noexcept {
    const std::size_t length = std::strlen(path);
    if (length >= PATH_MAX) return CleanupEntry();
    const int slot = claim();
    if (slot >= 0) std::memcpy(slots[slot].path.data(), path, length + 1);
    show(slot, Kind::file);
    return CleanupEntry(slot);
}

CleanupEntry CleanupEntry::kill_group(pid_t group) noexcept {
    const int slot = claim();
    if (slot >= 0) slots[slot].group = group;
    show(slot, Kind::group);
    return CleanupEntry(slot);
}

CleanupEntry CleanupEntry::call(void (*undo)() noexcept) noexcept {
    const int slot = claim();
    if (slot >= 0) slots[slot].undo = undo;
    show(slot, Kind::call);
    return CleanupEntry(slot);
}

CleanupEntry::CleanupEntry(CleanupEntry&& other) noexcept : slot_(std::exchange(other.slot_, -1)) {}

CleanupEntry& CleanupEntry::operator=(CleanupEntry&& other) noexcept {
    if (this != &other) {
        leave();
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

void CleanupEntry::leave() noexcept {
    if (slot_ < 0) return;
    slots[slot_].kind.store(Kind::free, std::memory_order_release);
    slot_ = -1;
}

SignalsHeldBack::SignalsHeldBack() noexcept {
    sigset_t all;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &earlier_);
}

SignalsHeldBack::~SignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &earlier_, nullptr); }

void run_cleanup_list() noexcept {
    undo_all(Kind::file);
    undo_all(Kind::group);
    undo_all(Kind::call);
}

}  // namespace velmora
