#include "listdel/line_ends.h"

#include <limits>

namespace velmora {

LineEnds::LineEnds(std::uint64_t largest)
    : wide_(largest > std::numeric_limits<std::uint32_t>::max()) {}

void LineEnds::push_back(std::uint64_t end) {
    if (wide_) {
        wide_ends_.push_back(end);
    } else {
        narrow_ends_.push_back(static_cast<std::uint32_t>(end));
    }
}

std::uint64_t LineEnds::operator[](std::size_t index) const noexcept {
    return wide_ ? wide_ends_[index] : narrow_ends_[index];
}

}  // namespace velmora
