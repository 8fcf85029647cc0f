#include "listdel/line_list.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/errno_text.h"
#include "common/file_error.h"
#include "common/text_line_file.h"

namespace velmora {
namespace {

[[noreturn]] void fail_to_read(const std::filesystem::path& file, int error_number) {
    throw FileError(file, "Datei kann nicht gelesen werden (" + errno_text(error_number) + ")");
}

class ReadDescriptor {
public:
    explicit ReadDescriptor(const std::filesystem::path& file) {
        do {
            fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd_ < 0 && errno == EINTR);
    }
    ~ReadDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;
    int get() const noexcept { return fd_; }

private:
    int fd_ = -1;
};

// The whole file in one block of the size the file gives, so a large list
// is held once and never copied while it grows; files that give no size,
// or grow meanwhile, are read on to their end.
std::string read_whole_file(const std::filesystem::path& file) {
    const ReadDescriptor fd(file);
    struct stat status;
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0) {
        fail_to_read(file, errno);
    }
    std::string bytes;
    if (S_ISREG(status.st_mode)) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
    }
    // Past the size the file gave, through a small block: the read that
    // finds the end must not make the big one grow.
    std::array<char, 65536> more;
    std::size_t filled = 0;
    for (;;) {
        const bool full = filled == bytes.size();
        const ssize_t got = full ? ::read(fd.get(), more.data(), more.size())
                                 : ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail_to_read(file, errno);  // a folder fails here, with EISDIR
        }
        if (got == 0) {
            break;
        }
        if (full) {
            bytes.append(more.data(), static_cast<std::size_t>(got));
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace

LineList::LineList(std::string bytes) : bytes_(std::move(bytes)) {
    // Counted first, so the index is allocated once at its final size.
    std::size_t count = 0;
    for (TextLineCursor cursor(bytes_); !cursor.at_end(); cursor.next_line()) {
        ++count;
    }
    starts_ = LineStarts(count, bytes_.size());
    std::size_t index = 0;
    for (TextLineCursor cursor(bytes_); !cursor.at_end(); ++index) {
        const std::string_view line = cursor.next_line();
        const auto start = static_cast<std::size_t>(line.data() - bytes_.data());
        starts_.set(index, start);
        end_ = start + line.size();
    }
    marks_.assign(count, 0);
}

std::string_view LineList::line(std::size_t index) const noexcept {
    // A line runs up to its CR; the last one may end without.
    const auto start = static_cast<std::size_t>(starts_[index]);
    const char* const first = bytes_.data() + start;
    const void* const cr = std::memchr(first, '\r', end_ - start);
    const std::size_t length =
        cr == nullptr ? end_ - start : static_cast<std::size_t>(static_cast<const char*>(cr) - first);
    return {first, length};
}

bool LineList::any_marked() const noexcept {
    return std::find(marks_.begin(), marks_.end(), 1) != marks_.end();
}

LineList read_line_list(const std::filesystem::path& file) {
    try {
        return LineList(read_whole_file(file));
    } catch (const std::bad_alloc&) {
        throw FileError(file, "Datei ist zu groß für den Arbeitsspeicher");
    }
}

}  // namespace velmora
