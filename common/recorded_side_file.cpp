#include "common/recorded_side_file.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

namespace velmora {
namespace {

// Fixed storage: the signal handler may neither allocate nor lock.
std::array<char, PATH_MAX> recorded_path{};
std::atomic<bool> recorded{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads this flag");

}  // namespace

void record_side_file(const char* path) noexcept {
    recorded = false;
    const std::size_t length = std::strlen(path);
    if (length >= recorded_path.size()) return;  // left to the next rewrite's clean-up
    std::memcpy(recorded_path.data(), path, length + 1);
    recorded = true;
}

void forget_side_file() noexcept { recorded = false; }

void remove_recorded_side_file() noexcept {
    if (recorded.exchange(false)) ::unlink(recorded_path.data());
}

}  // namespace velmora
