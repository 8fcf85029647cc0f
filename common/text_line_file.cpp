#include "common/text_line_file.h"

#include "common/file_descriptor.h"
#include "common/file_error.h"
#include "common/file_lock.h"
#include "common/replace_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>
#include <optional>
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

// How much is read or written at a time.
constexpr std::size_t block_size = 65536;

// The offset of the file's first Ctrl-Z, or its size when it has none;
// -1 with errno set if the file cannot be read.
off_t first_mark(int fd, off_t size) {
    std::array<char, block_size> block;
    off_t offset = 0;
    while (offset < size) {
        const ssize_t got = read_up_to_at(fd, block.data(), block.size(), offset);
        if (got <= 0) return got < 0 ? -1 : offset;  // 0: shorter than it said
        const std::string_view bytes(block.data(), static_cast<std::size_t>(got));
        const std::size_t mark = bytes.find(end_of_file_mark);
        if (mark != std::string_view::npos) return offset + static_cast<off_t>(mark);
        offset += got;
    }
    return offset;
}

// Whether the bytes before `offset` end with a line end (CR, or CR LF), or
// there are none; a new line written there then starts a line of its own.
// Nothing with errno set if they cannot be read.
std::optional<bool> ends_a_line(int fd, off_t offset) {
    if (offset == 0) return true;
    const off_t from = std::max<off_t>(0, offset - 2);
    std::array<char, 2> last{};
    const auto wanted = static_cast<std::size_t>(offset - from);
    if (read_up_to_at(fd, last.data(), wanted, from) != static_cast<ssize_t>(wanted)) {
        if (errno == 0) errno = EIO;
        return std::nullopt;
    }
    const std::string_view bytes(last.data(), wanted);
    return bytes.ends_with('\r') || bytes == line_end;
}

// Puts the bytes at `mark`: the first Ctrl-Z, or the end of a file that
// has none, where they go in one write. Before a mark, all but the first
// byte go behind it first, where no reader looks, and the first byte then
// takes the mark's place in one write. A kill at any point leaves a file
// that reads either as before or with the new bytes. False with errno set.
bool write_at_mark(int fd, std::string_view bytes, off_t mark, bool has_mark) {
    if (!has_mark) return write_all_at(fd, bytes, mark) && sync_file(fd);
    return write_all_at(fd, bytes.substr(1), mark + 1) && sync_file(fd) &&
           write_all_at(fd, bytes.substr(0, 1), mark) && sync_file(fd);
}

// Bytes from `offset` to the end of the file.
std::optional<std::string> bytes_from(int fd, off_t offset, off_t size) {
    std::string bytes(static_cast<std::size_t>(size - offset), '\0');
    const ssize_t got = read_up_to_at(fd, bytes.data(), bytes.size(), offset);
    if (got < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

}  // namespace

bool write_text_lines(int fd, const std::function<bool(std::string_view& line)>& next_line) {
    std::string block;
    block.reserve(block_size);
    std::string_view line;
    while (next_line(line)) {
        block += line;
        block += line_end;
        if (block.size() >= block_size) {
            if (!write_all(fd, block)) {
                return false;
            }
            block.clear();
        }
    }
    return write_all(fd, block);
}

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

std::string read_text_lines(const fs::path& file, std::size_t count) {
    try {
        const FileDescriptor fd = open_regular_file(file, O_RDONLY, 0, FileAccess::read);
        std::string bytes;
        std::array<char, block_size> buffer;
        std::size_t line_ends = 0;
        for (;;) {
            const ssize_t got = read_up_to(fd.get(), buffer.data(), buffer.size());
            if (got < 0) throw_read_error(file, errno);
            std::string_view block(buffer.data(), static_cast<std::size_t>(got));
            const std::size_t mark = block.find(end_of_file_mark);
            block = block.substr(0, mark);
            bytes += block;
            line_ends += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\r'));
            if (mark != std::string_view::npos || line_ends >= count ||
                static_cast<std::size_t>(got) < buffer.size()) {
                return bytes;
            }
        }
    } catch (const std::bad_alloc&) {
        throw_out_of_memory(file);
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
    replace_file(file, [&next_line](int fd) { return write_text_lines(fd, next_line); });
}

void append_text_line(const fs::path& file, std::string_view line) {
    try {
        // Locked, so that zeilex never rewrites the list from a copy read
        // before this line went in.
        FileDescriptor fd = open_locked_file(file, O_RDWR | O_CREAT, 0644, FileAccess::write);
        struct stat status;
        if (::fstat(fd.get(), &status) != 0) throw_write_error(file, errno);
        const off_t mark = first_mark(fd.get(), status.st_size);
        if (mark < 0) throw_write_error(file, errno);
        const std::optional<bool> line_ended = ends_a_line(fd.get(), mark);
        std::optional<std::string> after_mark;
        if (!line_ended || !(after_mark = bytes_from(fd.get(), mark, status.st_size))) {
            throw_write_error(file, errno);
        }

        // The new bytes: a line end for a last line without one, the line,
        // and the mark with what followed it, if anything did.
        std::string bytes = *line_ended ? "" : std::string(line_end);
        bytes += line;
        bytes += line_end;
        if (after_mark->size() > 1) bytes += *after_mark;

        if (!write_at_mark(fd.get(), bytes, mark, !after_mark->empty())) {
            const int error = errno;
            // Take back what was written: the old bytes, as they were.
            if (write_all_at(fd.get(), *after_mark, mark) &&
                ::ftruncate(fd.get(), status.st_size) == 0) {
                sync_file(fd.get());
            }
            throw_write_error(file, error);
        }
        if (!fd.close()) throw_write_error(file, errno);
    } catch (const std::bad_alloc&) {
        throw_out_of_memory(file);
    }
}

}  // namespace velmora
