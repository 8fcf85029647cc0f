#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace velmora {

// Owns an open file descriptor and closes it on every way out; close() is
// for the places that must know whether the close went through.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const noexcept { return fd_; }
    bool close() noexcept;

private:
    int fd_;
};

// How much is read or written at a time.
inline constexpr std::size_t block_size = 65536;

// The calls below retry when a signal interrupts them, and report failure
// as false (or -1) with errno set.

// open(2) with O_CLOEXEC.
int open_file(const std::filesystem::path& file, int flags, mode_t mode = 0);
// Every byte, however many calls it takes, on a blocking descriptor.
bool write_all(int fd, std::string_view bytes);
bool write_all_at(int fd, std::string_view bytes, off_t offset);
// Fills the buffer or reads to the end of the file; how much it got, or -1.
ssize_t read_up_to(int fd, char* buffer, std::size_t size);
ssize_t read_up_to_at(int fd, char* buffer, std::size_t size, off_t offset);
// Reads fd from where it stands to its end, block_size bytes at a time (the
// last block shorter), and hands each block that holds bytes to on_block
// until it returns false. False with errno set if a read fails.
bool read_blocks(int fd, const std::function<bool(std::string_view block)>& on_block);
// Appends what read_blocks reads to `text`; false with errno set if a read fails.
bool read_to_end(int fd, std::string& text);
// Hands the bytes `from` to `to` of the file to `use` a block at a time,
// with each block's offset. False with errno set: a read's, EIO where the
// file is shorter, or what `use` left when it returned false.
bool read_blocks_at(int fd, off_t from, off_t to,
                    const std::function<bool(std::string_view block, off_t offset)>& use);
bool sync_file(int fd);
// Whether the open file is the one the name points to now (same device
// and inode); false when either cannot be looked at.
bool is_file_named(int fd, const std::filesystem::path& name);

}  // namespace velmora
