#include "listdel/line_list.h"

#include <algorithm>
#include <array>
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

ssize_t read_or_throw(int fd, char* into, std::size_t room, const std::filesystem::path& file) {
    const ssize_t got = read_up_to(fd, into, room);
    if (got < 0) throw_read_error(file, errno);  // a folder fails here, with EISDIR
    return got;
}

// The whole file in one block of the size the file gives, read straight
// into it, so a large list is held once and never copied; files that give
// no size, or grow meanwhile, are read on to their end, the block growing.
// The first block read is shown before the large block is even asked for.
ByteBlock read_whole_file(int fd, const std::filesystem::path& file,
                          const std::function<void(std::string_view bytes)>& beginning) {
    struct stat status;
    if (::lseek(fd, 0, SEEK_SET) != 0 || ::fstat(fd, &status) != 0) {
        throw_read_error(file, errno);
    }
    const std::size_t given =
        S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0;
    std::array<char, block_size> first;
    auto filled = static_cast<std::size_t>(read_or_throw(fd, first.data(), first.size(), file));
    if (filled == block_size && beginning) beginning({first.data(), filled});
    ByteBlock bytes(std::max(given, filled));
    if (filled > 0) std::memcpy(bytes.data(), first.data(), filled);
    // A read that does not fill its buffer has met the end.
    bool at_end = filled < block_size;
    while (!at_end) {
        const std::size_t room = bytes.size() - filled;
        const auto got =
            static_cast<std::size_t>(read_or_throw(fd, bytes.data() + filled, room, file));
        filled += got;
        if (got < room) break;
        // Full: the end may have come just so, or the file goes on.
        const auto more =
            static_cast<std::size_t>(read_or_throw(fd, first.data(), first.size(), file));
        at_end = more < block_size;
        if (more == 0) break;
        bytes.resize(std::max(2 * filled, filled + block_size));
        std::memcpy(bytes.data() + filled, first.data(), more);
        filled += more;
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace

// One walk over the bytes: each line's end is kept, so a line is found
// again without looking for its CR.
LineList::LineList(ByteBlock bytes) : bytes_(std::move(bytes)), ends_(bytes_.size()) {
    const std::string_view all = this->bytes();
    std::size_t untidy = 0;
    bool last_untidy = false;
    for (TextLineCursor cursor(all); !cursor.at_end();) {
        const std::string_view line = cursor.next_line();
        ends_.push_back(static_cast<std::size_t>(line.data() - all.data()) + line.size());
        last_untidy = !ends_with_cr_lf(ends_.size() - 1);
        untidy += last_untidy ? 1 : 0;
    }
    cr_lf_but_last_ = untidy == 0 || (untidy == 1 && last_untidy);
    marks_.assign(ends_.size(), 0);
}

// After the CR of the line before, and an LF right after it.
std::size_t LineList::start_of(std::size_t index) const noexcept {
    if (index == 0) return 0;
    const auto start = static_cast<std::size_t>(ends_[index - 1]) + 1;
    return start < bytes_.size() && bytes_.data()[start] == '\n' ? start + 1 : start;
}

bool LineList::ends_with_cr_lf(std::size_t index) const noexcept {
    const auto end = static_cast<std::size_t>(ends_[index]);
    return end + 1 < bytes_.size() && bytes_.data()[end] == '\r' && bytes_.data()[end + 1] == '\n';
}

std::size_t LineList::end_of_lines() const noexcept {
    return empty() ? 0 : static_cast<std::size_t>(ends_[size() - 1]);
}

std::string_view LineList::line(std::size_t index) const noexcept {
    const std::size_t start = start_of(index);
    return {bytes_.data() + start, static_cast<std::size_t>(ends_[index]) - start};
}

void LineList::for_each_unmarked_piece(
    const std::function<void(std::string_view piece)>& take) const {
    const auto is_marked = [](std::uint8_t flags) { return (flags & marked_flag) != 0; };
    for (std::size_t first = 0; first < size();) {
        const auto next_marked = static_cast<std::size_t>(
            std::find_if(marks_.begin() + static_cast<std::ptrdiff_t>(first), marks_.end(),
                         is_marked) -
            marks_.begin());
        take_lines(first, next_marked, take);
        first = next_marked + 1;
    }
}

// Each run of lines that stand in the bytes as written goes as one piece.
void LineList::take_lines(std::size_t first, std::size_t end,
                          const std::function<void(std::string_view piece)>& take) const {
    while (first < end) {
        std::size_t untidy = first;  // the first line in [first, end) not ended by CR LF
        if (cr_lf_but_last_) {
            untidy = end == size() && !ends_with_cr_lf(end - 1) ? end - 1 : end;
        } else {
            while (untidy < end && ends_with_cr_lf(untidy)) ++untidy;
        }
        if (untidy > first) {
            const std::size_t start = start_of(first);
            take({bytes_.data() + start,
                  static_cast<std::size_t>(ends_[untidy - 1]) + line_end.size() - start});
        }
        if (untidy == end) return;
        take(line(untidy));
        take(line_end);
        first = untidy + 1;
    }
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
    const std::string_view own(bytes_.data(), end_of_lines());
    const std::string_view own_end = empty() ? "" : line_end;
    const std::string_view all_now(now.bytes_.data(), now.bytes_.size());
    const std::size_t added_from = first_added < now.size()
                                       ? now.start_of(first_added)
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
