#include "listdel/line_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "common/file_descriptor.h"
#include "common/file_error.h"
#include "common/text_line_file.h"

namespace velmora {
namespace {

// The whole file in one block of the size the file gives, so a large list
// is held once and never copied while it grows; files that give no size,
// or grow meanwhile, are read on to their end. The first block read is
// shown before the large block is even asked for.
ByteBlock read_whole_file(int fd, const std::filesystem::path& file,
                          const std::function<void(std::string_view bytes)>& beginning) {
    struct stat status;
    if (::lseek(fd, 0, SEEK_SET) != 0 || ::fstat(fd, &status) != 0) {
        throw_read_error(file, errno);
    }
    const std::size_t given =
        S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0;
    ByteBlock bytes;
    std::size_t filled = 0;
    const bool read = read_blocks(fd, [&](std::string_view block) {
        if (filled == 0) {
            if (block.size() == block_size && beginning) beginning(block);
            bytes = ByteBlock(std::max(given, block.size()));
        } else if (filled + block.size() > bytes.size()) {
            bytes.resize(filled + block.size());  // past the size the file gave
        }
        std::memcpy(bytes.data() + filled, block.data(), block.size());
        filled += block.size();
        return true;
    });
    if (!read) throw_read_error(file, errno);  // a folder fails here, with EISDIR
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
    const std::size_t length = cr == nullptr
                                   ? end_ - start
                                   : static_cast<std::size_t>(static_cast<const char*>(cr) - first);
    return {first, length};
}

bool LineList::any_marked() const noexcept {
    return std::any_of(marks_.begin(), marks_.end(),
                       [](std::uint8_t flags) { return (flags & marked_flag) != 0; });
}

std::string_view LineList::after_eof_byte() const noexcept {
    const std::string_view all(bytes_.data(), bytes_.size());
    const std::size_t end = all.find(eof_byte);
    return end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
}

void LineList::note_written() noexcept {
    for (std::uint8_t& flags : marks_) {
        flags = (flags & marked_flag) != 0 ? (marked_flag | left_out_flag) : 0;
    }
}

std::optional<std::size_t> LineList::lines_added_in(const LineList& now) const {
    std::size_t next = 0;
    for (std::size_t i = 0; i < size(); ++i) {
        if (left_out(i)) continue;
        if (next == now.size() || now.line(next) != line(i)) return std::nullopt;
        ++next;
    }
    return next;
}

LineList LineList::with_lines_added(const LineList& now, std::size_t first_added) const {
    // Our lines, each ended, then the added lines and the Ctrl-Z as `now`
    // holds them: read again, they are the same lines in the same order.
    const std::string_view own(bytes_.data(), empty() ? 0 : end_);
    const std::string_view own_end = empty() ? "" : line_end;
    const std::string_view all_now(now.bytes_.data(), now.bytes_.size());
    const std::size_t added_from = first_added < now.size()
                                       ? static_cast<std::size_t>(now.starts_[first_added])
                                       : std::min(all_now.find(eof_byte), all_now.size());
    const std::string_view added = all_now.substr(added_from);
    ByteBlock bytes(own.size() + own_end.size() + added.size());
    char* out = std::copy(own.begin(), own.end(), bytes.data());
    out = std::copy(own_end.begin(), own_end.end(), out);
    std::copy(added.begin(), added.end(), out);
    LineList joined(std::move(bytes));
    std::copy(marks_.begin(), marks_.end(), joined.marks_.begin());
    return joined;
}

LineList LineList::with_marks_carried_to(LineList now) const {
    std::unordered_map<std::string_view, std::size_t> marked_texts;
    for (std::size_t i = 0; i < size(); ++i) {
        if (marked(i) && !left_out(i)) ++marked_texts[line(i)];
    }
    for (std::size_t i = 0; i < now.size() && !marked_texts.empty(); ++i) {
        const auto found = marked_texts.find(now.line(i));
        if (found == marked_texts.end()) continue;
        now.flip_mark(i);
        if (--found->second == 0) marked_texts.erase(found);
    }
    return now;
}

LineList read_line_list(int fd, const std::filesystem::path& file,
                        const std::function<void(std::string_view bytes)>& beginning) {
    try {
        return LineList(read_whole_file(fd, file, beginning));
    } catch (const std::bad_alloc&) {
        throw_out_of_memory(file);
    }
}

}  // namespace velmora
