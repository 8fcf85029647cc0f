#include "common/file_descriptor.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

FileDescriptor::~FileDescriptor() {
    // A negative number means nothing is owned, as after a move or close().
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this test, moving an object onto itself would close its descriptor and then keep the
    // dead number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// fd_ is emptied before the result is known, so the destructor cannot close the number again after
// it has been given to another file. With nothing owned, close fails with EBADF and the result is
// false.
bool FileDescriptor::close() noexcept {
    // Linux has closed the descriptor even when close reports EINTR.
    return ::close(std::exchange(fd_, -1)) == 0 || errno == EINTR;
}

int open_file(const std::filesystem::path& file, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(file.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part: if 60 of 100 bytes went out, the next call starts at the
        // 61st.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool write_all_at(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

namespace {

// Fills the buffer by read_at(buffer, size, how much is filled) calls,
// retried on EINTR, until the end of the file; how much it got, or -1.
template <typename ReadAt>
ssize_t fill(char* buffer, std::size_t size, ReadAt read_at) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = read_at(buffer + filled, size - filled, filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        // Only the end of the file leaves the buffer short, and read_blocks relies on that to know
        // when to stop.
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(filled);
}

}  // namespace

ssize_t read_up_to(int fd, char* buffer, std::size_t size) {
    return fill(buffer, size,
                [fd](char* into, std::size_t room, std::size_t) { return ::read(fd, into, room); });
}

ssize_t read_up_to_at(int fd, char* buffer, std::size_t size, off_t offset) {
    return fill(buffer, size, [fd, offset](char* into, std::size_t room, std::size_t filled) {
        return ::pread(fd, into, room, offset + static_cast<off_t>(filled));
    });
}

bool read_blocks(int fd, const std::function<bool(std::string_view block)>& on_block) {
    std::array<char, block_size> block;
    for (;;) {
        const ssize_t got = read_up_to(fd, block.data(), block.size());
        if (got < 0) return false;
        const auto size = static_cast<std::size_t>(got);
        // A callback that wants no more is no failure here, unlike in read_blocks_at, which then
        // returns false.
        if (size > 0 && !on_block({block.data(), size})) return true;
        // 150000 bytes arrive as 65536, 65536 and 18928. After exactly 131072 bytes a third read
        // gets 0, and the callback is not called for it.
        if (size < block.size()) return true;
    }
}

bool read_to_end(int fd, std::string& text) {
    return read_blocks(fd, [&text](std::string_view block) {
        text.append(block);
        return true;
    });
}

bool read_blocks_at(int fd, off_t from, off_t to,
                    const std::function<bool(std::string_view block, off_t offset)>& use) {
    std::array<char, block_size> block;
    while (from < to) {
        const auto wanted = static_cast<std::size_t>(std::min<off_t>(to - from, block.size()));
        const ssize_t got = read_up_to_at(fd, block.data(), wanted, from);
        if (got < 0) return false;
        if (got == 0) {
            errno = EIO;  // shorter than it was a moment ago
            return false;
        }
        if (!use({block.data(), static_cast<std::size_t>(got)}, from)) return false;
        from += got;
    }
    return true;
}

bool sync_file(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Inode numbers are unique only within one device, so both have to match. stat follows links, so a
// symbolic link to the open file counts as its name.
bool is_file_named(int fd, const std::filesystem::path& name) {
    struct stat open_file;
    struct stat named;
    return ::fstat(fd, &open_file) == 0 && ::stat(name.c_str(), &named) == 0 &&
           open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

}  // namespace velmora
