/*
 * Keeps bytes in an anonymous private mapping owned by one object at a time. The size in use is
 * tracked apart from the mapped length, so shrinking returns no memory and regrowing within the
 * mapping needs no system call. Moving hands the mapping over and leaves the source empty.
 */
#include "listdel/byte_block.h"

#include <algorithm>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace velmora {
namespace {

std::size_t whole_pages(std::size_t size) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Rounds up: with pages of 4096, 5000 gives 9095 / 4096 = 2 pages, 8192 bytes.
    return (size + page - 1) / page * page;
}

char* map_memory(std::size_t size) {
    void* const memory =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return static_cast<char*>(memory);
}

}  // namespace

ByteBlock::ByteBlock(std::size_t size) {
    if (size == 0) {
        return;
    }
    mapped_ = whole_pages(size);
    data_ = map_memory(mapped_);
    size_ = size;
    // Both are hints: where the system has neither, pages come one by one.
    ::madvise(data_, mapped_, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    ::madvise(data_, mapped_, MADV_POPULATE_WRITE);
#endif
}

ByteBlock::~ByteBlock() { release(); }

ByteBlock::ByteBlock(ByteBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

ByteBlock& ByteBlock::operator=(ByteBlock&& other) noexcept {
    // Without this test a self-move would unmap the very bytes it is meant to keep.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void ByteBlock::resize(std::size_t size) {
    if (size > mapped_) {
        // At least doubles, so repeated small growth remaps rarely: 8192 mapped and 8193 wanted
        // gives 16384.
        const std::size_t wanted = whole_pages(std::max(size, mapped_ * 2));
        if (data_ == nullptr) {
            data_ = map_memory(wanted);
        } else {
            // The mapping may move, which leaves earlier pointers from data() dangling; on failure
            // the old block stays intact.
            void* const moved = ::mremap(data_, mapped_, wanted, MREMAP_MAYMOVE);
            if (moved == MAP_FAILED) {
                throw std::bad_alloc();
            }
            data_ = static_cast<char*>(moved);
        }
        mapped_ = wanted;
    }
    size_ = size;
}

void ByteBlock::release() noexcept {
    if (data_ != nullptr) {
        ::munmap(data_, mapped_);
    }
    // Cleared so that a later resize maps afresh and a second release does nothing.
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

}  // namespace velmora
