/*
 * The width is picked once, from the largest start, and only the vector of that width gets room;
 * set and operator[] test the same flag, so both reach that vector.
 */
#include "listdel/line_starts.h"

#include <limits>

namespace velmora {

LineStarts::LineStarts(std::size_t count, std::uint64_t largest)
    : wide_(largest > std::numeric_limits<std::uint32_t>::max()) {
    if (wide_) {
        wide_starts_.resize(count);
    } else {
        narrow_starts_.resize(count);
    }
}

void LineStarts::set(std::size_t index, std::uint64_t start) noexcept {
    if (wide_) {
        wide_starts_[index] = start;
    } else {
        // Loses nothing while start stays within the constructor's `largest`.
        narrow_starts_[index] = static_cast<std::uint32_t>(start);
    }
}

std::uint64_t LineStarts::operator[](std::size_t index) const noexcept {
    return wide_ ? wide_starts_[index] : narrow_starts_[index];
}

}  // namespace velmora
