#include "listdel/list_write.h"

#include <cerrno>
#include <new>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#include "common/file_error.h"
#include "common/file_lock.h"
#include "common/replace_file.h"
#include "common/text_line_file.h"

namespace velmora {
namespace {

FileStamp stamp_of(int fd, const std::filesystem::path& file) {
    struct stat status;
    if (::fstat(fd, &status) != 0) throw_read_error(file, errno);
    return FileStamp::of(status);
}

// The list's unmarked lines, then its Ctrl-Z and what follows it, if anything does.
bool write_unmarked(int fd, const LineList& list) {
    std::size_t next = 0;
    const bool lines = write_text_lines(fd, [&list, &next](std::string_view& line) {
        while (next < list.size() && list.marked(next)) ++next;
        if (next == list.size()) return false;
        line = list.line(next++);
        return true;
    });
    const std::string_view after = list.after_eof_byte();
    if (!lines || after.empty()) return lines;
    return write_all(fd, std::string(1, eof_byte)) && write_all(fd, after);
}

ListWrite write_list_locked(ListState& state) {
    const LockedFile fd = open_locked_file(state.file, O_RDWR, 0, FileAccess::write);
    const FileStamp now = stamp_of(fd.get(), state.file);
    if (now != state.stamp) {
        LineList read_now = read_line_list(fd.get(), state.file);
        const std::optional<std::size_t> first_added = state.list.lines_added_in(read_now);
        if (!first_added) {
            state.list = state.list.with_marks_carried_to(std::move(read_now));
            state.stamp = now;
            return ListWrite::read_again;
        }
        state.list = state.list.with_lines_added(read_now, *first_added);
    }
    const struct stat written = replace_locked_file(
        state.file, fd.get(), [&state](int out) { return write_unmarked(out, state.list); });
    state.stamp = FileStamp::of(written);
    state.list.note_written();
    return ListWrite::written;
}

}  // namespace

void load_list(ListState& state, const std::function<void(std::string_view bytes)>& beginning) {
    const LockedFile fd = open_locked_file(state.file, O_RDONLY, 0, FileAccess::read);
    state.list = read_line_list(fd.get(), state.file, beginning);
    state.stamp = stamp_of(fd.get(), state.file);
}

ListWrite write_list(ListState& state) {
    try {
        return write_list_locked(state);
    } catch (const std::bad_alloc&) {
        throw_out_of_memory(state.file);
    }
}

}  // namespace velmora
