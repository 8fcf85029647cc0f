#include "common/text_line_file.h"

#include "common/file_descriptor.h"
#include "common/file_error.h"
#include "common/replace_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace fs = std::filesystem;

TextLineCursor::TextLineCursor(std::string_view bytes)
    : rest_(bytes.substr(0, bytes.find(end_of_file_mark))) {}

std::string_view TextLineCursor::next_line() noexcept {
    const std::size_t cr = rest_.find('\r');
    if (cr == std::string_view::npos) {
        const std::string_view line = rest_;
        rest_ = {};
        return line;
    }
    const std::string_view line = rest_.substr(0, cr);
    rest_.remove_prefix(cr + 1);
    if (!rest_.empty() && rest_.front() == '\n') {
        rest_.remove_prefix(1);
    }
    return line;
}

namespace {

// How far back from its end an appending writer looks for a Ctrl-Z.
constexpr off_t end_mark_window = 256;

// Each line and its CR LF, in blocks of about write_block bytes; false with
// errno set.
bool write_lines(int fd, const std::function<bool(std::string_view& line)>& next_line) {
    constexpr std::size_t write_block = 65536;
    std::string block;
    block.reserve(write_block);
    off_t offset = 0;
    std::string_view line;
    while (next_line(line)) {
        block += line;
        block += line_end;
        if (block.size() >= write_block) {
            if (!write_all_at(fd, block, offset)) {
                return false;
            }
            offset += static_cast<off_t>(block.size());
            block.clear();
        }
    }
    return write_all_at(fd, block, offset);
}

// Where an append starts: at the first Ctrl-Z of the last bytes, or at the
// end. -1 with errno set if the file cannot be read.
off_t append_position(int fd, off_t size) {
    const off_t start = std::max<off_t>(0, size - end_mark_window);
    std::array<char, end_mark_window> tail;
    std::size_t length = 0;
    while (start + static_cast<off_t>(length) < size) {
        const ssize_t got = ::pread(fd, tail.data() + length,
                                    static_cast<std::size_t>(size - start) - length,
                                    start + static_cast<off_t>(length));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    const std::string_view bytes(tail.data(), length);
    const std::size_t mark = bytes.find(end_of_file_mark);
    return mark == std::string_view::npos ? start + static_cast<off_t>(length)
                                          : start + static_cast<off_t>(mark);
}

}  // namespace

std::string read_file_bytes(const fs::path& file) {
    const FileDescriptor fd(open_file(file, O_RDONLY));
    if (fd.get() < 0) {
        throw_read_error(file, errno);
    }
    std::string bytes;
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t got = read_up_to(fd.get(), buffer.data(), buffer.size());
        if (got < 0) {
            throw_read_error(file, errno);  // a folder fails here, with EISDIR
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < buffer.size()) {
            return bytes;
        }
    }
}

void write_text_line_file(const fs::path& file, const std::vector<std::string_view>& lines) {
    std::size_t next = 0;
    write_text_line_file_from(file, [&lines, &next](std::string_view& line) {
        if (next == lines.size()) {
            return false;
        }
        line = lines[next++];
        return true;
    });
}

void write_text_line_file_from(const fs::path& file,
                               const std::function<bool(std::string_view& line)>& next_line) {
    replace_file(file, [&next_line](int fd) { return write_lines(fd, next_line); });
}

void append_text_line(const fs::path& file, std::string_view line) {
    // Read and write: the end-of-file mark has to be found before writing.
    FileDescriptor fd(open_file(file, O_RDWR | O_CREAT, 0644));
    if (fd.get() < 0) {
        throw_write_error(file, errno);
    }
    struct stat status;
    if (::fstat(fd.get(), &status) != 0) {
        throw_write_error(file, errno);
    }
    const off_t start = append_position(fd.get(), status.st_size);
    if (start < 0) {
        throw_write_error(file, errno);
    }

    // Bytes from the Ctrl-Z on are no part of the file: cut them before the
    // line goes in, so that a crash at any point leaves a file that reads
    // either as before or with the new line.
    if (start < status.st_size && ::ftruncate(fd.get(), start) != 0) {
        throw_write_error(file, errno);
    }
    std::string bytes(line);
    bytes += line_end;
    if (!write_all_at(fd.get(), bytes, start) || !sync_file(fd.get())) {
        const int error = errno;
        // Take back what was written; the lines read as before.
        if (::ftruncate(fd.get(), start) == 0) {
            sync_file(fd.get());
        }
        throw_write_error(file, error);
    }
    if (!fd.close()) {
        throw_write_error(file, errno);
    }
}

}  // namespace velmora
