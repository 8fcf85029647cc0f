#pragma once

#include <cstddef>

namespace velmora {

// Bytes in memory mapped for them alone. A large block is asked for in huge
// pages and made present in one step, so reading a file of many megabytes
// into it costs about what reading it through a small buffer costs, not
// one zeroed page at a time.
class ByteBlock {
public:
    ByteBlock() noexcept = default;
    // std::bad_alloc if the memory cannot be had.
    explicit ByteBlock(std::size_t size);
    ~ByteBlock();
    ByteBlock(ByteBlock&& other) noexcept;
    ByteBlock& operator=(ByteBlock&& other) noexcept;
    ByteBlock(const ByteBlock&) = delete;
    ByteBlock& operator=(const ByteBlock&) = delete;

    char* data() noexcept { return data_; }
    const char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }

    // Keeps the bytes that fit; room is added in growing steps. std::bad_alloc.
    void resize(std::size_t size);

private:
    void release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};

}  // namespace velmora
