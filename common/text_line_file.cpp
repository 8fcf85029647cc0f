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
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace fs = std::filesystem;

TextLineCursor::TextLineCursor(std::string_view bytes)
    : rest_(bytes.substr(0, bytes.find(eof_byte))) {}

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

// The offset of the file's first Ctrl-Z, or its size when it has none;
// -1 with errno set if the file cannot be read.
off_t first_eof_byte(int fd) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return -1;
    off_t offset = 0;
    bool found = false;
    const bool read = read_blocks(fd, [&](std::string_view block) {
        const std::size_t at = block.find(eof_byte);
        found = at != std::string_view::npos;
        offset += static_cast<off_t>(found ? at : block.size());
        return !found;
    });
    return read ? offset : -1;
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

// Copies the bytes from `from` to `to` of the file open on fd to `out`.
// False with errno set.
bool copy_bytes(int fd, off_t from, off_t to, int out) {
    return read_blocks_at(fd, from, to,
                          [out](std::string_view block, off_t) { return write_all(out, block); });
}

// The new line where the list's end is: at its end, or over a Ctrl-Z with
// nothing after it, in one write, so that a kill leaves the list as it
// was or with the line. Taken back on failure. False with errno set.
bool write_at_end(int fd, std::string_view bytes, off_t end, off_t size) {
    if (write_all_at(fd, bytes, end) && sync_file(fd)) return true;
    const int error = errno;
    const std::string_view old_end = end < size ? std::string_view(&eof_byte, 1) : "";
    if (write_all_at(fd, old_end, end) && ::ftruncate(fd, size) == 0) sync_file(fd);
    errno = error;
    return false;
}

}  // namespace

bool write_text_lines(int fd, const std::function<bool(std::string_view& line)>& next_line) {
    std::string block;
    block.reserve(block_size);
    std::string_view line;
    while (next_line(line)) {
        // A line as long as the block goes as it is, never copied.
        if (line.size() >= block_size) {
            if (!write_all(fd, block) || !write_all(fd, line)) return false;
            block.clear();
        } else {
            block += line;
        }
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

std::vector<std::string> read_text_lines(const fs::path& file,
                                         const std::vector<std::size_t>& widths) {
    if (widths.empty()) return {};
    try {
        const LockedFile fd = open_locked_file(file, O_RDONLY, 0, FileAccess::read);
        std::vector<std::string> lines;
        std::string line;
        bool in_line = false;   // bytes of a line read since the last CR
        bool after_cr = false;  // an LF next is the CR's
        const bool read = read_blocks(fd.get(), [&](std::string_view block) {
            const std::size_t eof = block.find(eof_byte);
            block = block.substr(0, eof);
            while (!block.empty()) {
                if (after_cr && block.front() == '\n') block.remove_prefix(1);
                after_cr = false;
                const std::size_t cr = block.find('\r');
                const std::string_view part = block.substr(0, cr);
                line += part.substr(0, widths[lines.size()] - line.size());
                in_line = in_line || !part.empty();
                if (cr == std::string_view::npos) break;
                lines.push_back(std::exchange(line, {}));
                in_line = false;
                after_cr = true;
                if (lines.size() == widths.size()) return false;
                block.remove_prefix(cr + 1);
            }
            return eof == std::string_view::npos;
        });
        if (!read) throw_read_error(file, errno);
        // Bytes after the last CR form a last line.
        if (in_line && lines.size() < widths.size()) lines.push_back(std::move(line));
        return lines;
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
        LockedFile fd = open_locked_file(file, O_RDWR | O_CREAT, 0644, FileAccess::write);
        struct stat status;
        if (::fstat(fd.get(), &status) != 0) throw_write_error(file, errno);
        const off_t end = first_eof_byte(fd.get());
        if (end < 0) throw_write_error(file, errno);
        const std::optional<bool> line_ended = ends_a_line(fd.get(), end);
        if (!line_ended) throw_write_error(file, errno);

        // A line end for a last line without one, then the line.
        std::string bytes = *line_ended ? "" : std::string(line_end);
        bytes += line;
        bytes += line_end;
        if (end + 1 >= status.st_size) {
            if (!write_at_end(fd.get(), bytes, end, status.st_size)) {
                throw_write_error(file, errno);
            }
        } else {
            // Bytes behind the Ctrl-Z stay behind the new line and the Ctrl-Z:
            // the list is replaced whole, as a rewrite replaces it.
            replace_locked_file(file, fd.get(), [&](int out) {
                return copy_bytes(fd.get(), 0, end, out) && write_all(out, bytes) &&
                       copy_bytes(fd.get(), end, status.st_size, out);
            });
        }
        if (!fd.close()) throw_write_error(file, errno);
    } catch (const std::bad_alloc&) {
        throw_out_of_memory(file);
    }
}

}  // namespace velmora
