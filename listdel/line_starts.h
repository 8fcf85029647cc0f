#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

// Where each line of a list starts in its bytes: four bytes a line while the
// bytes are under 4 GiB, eight beyond, so the index of a long list stays
// small next to the bytes themselves.
class LineStarts {
public:
    LineStarts() = default;
    // Room for `count` starts, none above `largest`.
    LineStarts(std::size_t count, std::uint64_t largest);

    void set(std::size_t index, std::uint64_t start) noexcept;
    std::uint64_t operator[](std::size_t index) const noexcept;

private:
    bool wide_ = false;
    std::vector<std::uint32_t> narrow_starts_;
    std::vector<std::uint64_t> wide_starts_;
};

}  // namespace velmora
