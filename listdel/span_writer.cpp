#include "listdel/span_writer.h"

#include <cerrno>
#include <functional>

#include <sys/types.h>
#include <unistd.h>

#include "common/file_descriptor.h"

namespace velmora {
namespace {

// Shorter pieces are gathered: a copy call for each would cost more.
constexpr std::size_t shortest_copied = block_size;

// The copy cannot be made between these files; writing still can.
bool copy_unsupported(int error) {
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL ||
           error == EBADF;
}

}  // namespace

SpanWriter::SpanWriter(int fd, int source, std::string_view source_bytes)
    : fd_(fd), source_(source), source_bytes_(source_bytes) {
    block_.reserve(block_size);
}

void SpanWriter::add(std::string_view piece) {
    if (!ok_) return;
    const bool in_source = source_ >= 0 && !source_bytes_.empty() &&
                           std::greater_equal<>()(piece.data(), source_bytes_.data()) &&
                           std::less_equal<>()(piece.data() + piece.size(),
                                               source_bytes_.data() + source_bytes_.size());
    if (piece.size() >= shortest_copied) {
        ok_ = flush() && (in_source ? copy_from_source(piece) : write_all(fd_, piece));
        return;
    }
    block_ += piece;
    if (block_.size() >= block_size) ok_ = flush();
}

bool SpanWriter::finish() { return ok_ && flush(); }

bool SpanWriter::flush() {
    const bool written = write_all(fd_, block_);
    block_.clear();
    return written;
}

// The piece copied from the source file by the kernel. Where the kernel
// cannot copy between the two files, the rest of it is written from memory,
// and so is every piece after it.
bool SpanWriter::copy_from_source(std::string_view piece) {
    auto from = static_cast<loff_t>(piece.data() - source_bytes_.data());
    std::size_t done = 0;
    while (done < piece.size()) {
        const ssize_t copied =
            ::copy_file_range(source_, &from, fd_, nullptr, piece.size() - done, 0);
        if (copied > 0) {
            done += static_cast<std::size_t>(copied);
            continue;
        }
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0 && !copy_unsupported(errno)) return false;
        source_ = -1;
        return write_all(fd_, piece.substr(done));
    }
    return true;
}

}  // namespace velmora
