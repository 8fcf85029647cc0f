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

#include "common/file_descriptor.h"
#include "common/file_error.h"
#include "common/text_line_file.h"

namespace velmora {
namespace {


// Fills the buffer or reads to the end of the file; how much it got.
std::size_t read_into(int fd, char* buffer, std::size_t size, const std::filesystem::path& file) {
    const ssize_t got = read_up_to(fd, buffer, size);
    if (got < 0) {
        throw_read_error(file, errno);  // a folder fails here, with EISDIR
    }
    return static_cast<std::size_t>(got);
}

// The whole file in one block of the size the file gives, so a large list
// is held once and never copied while it grows; files that give no size,
// or grow meanwhile, are read on to their end. The beginning is read first,
// into a small buffer, and shown before the large block is even asked for.
ByteBlock read_whole_file(const std::filesystem::path& file,
                          const std::function<void(std::string_view bytes)>& beginning) {
    const FileDescriptor fd(open_file(file, O_RDONLY));
    struct stat status;
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0) {
        throw_read_error(file, errno);
    }
    std::array<char, file_beginning_size> part;
    std::size_t got = read_into(fd.get(), part.data(), part.size(), file);
    if (got == part.size() && beginning) {
        beginning(std::string_view(part.data(), got));
    }
    const std::size_t given = S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0;
    ByteBlock bytes(std::max(given, got));
    if (got > 0) {
        std::memcpy(bytes.data(), part.data(), got);
    }
    std::size_t filled = got;
    while (got == part.size()) {
        filled += read_into(fd.get(), bytes.data() + filled, bytes.size() - filled, file);
        if (filled < bytes.size()) {
            break;  // the file was shorter than it said
        }
        // Past the size the file gave, through the small buffer: the read
        // that finds the end must not make the large block grow.
        got = read_into(fd.get(), part.data(), part.size(), file);
        if (got > 0) {
            bytes.resize(filled + got);
            std::memcpy(bytes.data() + filled, part.data(), got);
            filled += got;
        }
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace

LineList::LineList(ByteBlock bytes) : bytes_(std::move(bytes)) {
    const std::string_view all(bytes_.data(), bytes_.size());
    const TextLineCursor first_line(all);
    // Counted first, so the index is allocated once at its final size.
    std::size_t count = 0;
    for (TextLineCursor cursor = first_line; !cursor.at_end(); cursor.next_line()) {
        ++count;
    }
    starts_ = LineStarts(count, all.size());
    std::size_t index = 0;
    for (TextLineCursor cursor = first_line; !cursor.at_end(); ++index) {
        const std::string_view line = cursor.next_line();
        const auto start = static_cast<std::size_t>(line.data() - all.data());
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

LineList read_line_list(const std::filesystem::path& file,
                        const std::function<void(std::string_view bytes)>& beginning) {
    try {
        return LineList(read_whole_file(file, beginning));
    } catch (const std::bad_alloc&) {
        throw FileError(file, "Datei ist zu groß für den Arbeitsspeicher");
    }
}

}  // namespace velmora
