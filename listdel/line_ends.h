#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

// Where each line of a list ends in its bytes: four bytes a line while the
// bytes are under 4 GiB, eight beyond, so the index of a long list stays
// small next to the bytes themselves.
class LineEnds {
public:
    LineEnds() = default;
    // For ends up to `largest`.
    explicit LineEnds(std::uint64_t largest);

    void push_back(std::uint64_t end);
    std::uint64_t operator[](std::size_t index) const noexcept;
    std::size_t size() const noexcept { return wide_ ? wide_ends_.size() : narrow_ends_.size(); }

private:
    bool wide_ = false;
    std::vector<std::uint32_t> narrow_ends_;
    std::vector<std::uint64_t> wide_ends_;
};

}  // namespace velmora
