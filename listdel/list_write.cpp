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
#include "listdel/span_writer.h"

namespace velmora {
namespace {

struct stat status_of(int fd, const std::filesystem::path& file) {
    struct stat status;
    if (::fstat(fd, &status) != 0) throw_read_error(file, errno);
    return status;
}

// The list's unmarked lines, then its Ctrl-Z and what follows it, if
// anything does; copied from `source` where the list's bytes are that
// file's (else -1).
bool write_unmarked(int fd, const LineList& list, int source) {
    SpanWriter out(fd, source, list.bytes());
    list.for_each_unmarked_piece([&out](std::string_view piece) { out.add(piece); });
    const std::string_view after = list.after_eof_byte();
    if (!after.empty()) {
        out.add(std::string_view(&eof_byte, 1));
        out.add(after);
    }
    return out.finish();
}

ListWrite write_list_locked(ListState& state) {
    const LockedFile fd = open_locked_file(state.file, O_RDWR, 0, FileAccess::write);
    const struct stat status = status_of(fd.get(), state.file);
    // Another terminal's rewrite is read again; a file put in the list's
    // place by another hand (a second name of another file, another
    // user's) is not the list.
    if (!still_the_file_read(state.read_from, status)) {
        throw FileError(state.file,
                        "wurde nach dem Lesen durch eine andere Datei ersetzt; nichts geschrieben");
    }
    state.read_from = FileIdentity::of(status);
    const FileStamp now = FileStamp::of(status);
    if (now != state.stamp) {
        LineList read_now = read_line_list(fd.get(), state.file);
        const std::optional<std::size_t> first_added = state.list.lines_added_in(read_now);
        if (!first_added) {
            state.list = state.list.with_marks_carried_to(std::move(read_now));
            state.stamp = now;
            state.bytes_are_file = true;
            return ListWrite::read_again;
        }
        state.list = state.list.with_lines_added(read_now, *first_added);
        state.bytes_are_file = false;
    }
    const int source = state.bytes_are_file ? fd.get() : -1;
    const struct stat written = replace_locked_file(
        state.file, fd.get(),
        [&state, source](int out) { return write_unmarked(out, state.list, source); });
    state.stamp = FileStamp::of(written);
    state.read_from = FileIdentity::of(written);
    state.bytes_are_file = false;
    state.list.note_written();
    return ListWrite::written;
}

}  // namespace

void load_list(ListState& state, const std::function<void(std::string_view bytes)>& beginning) {
    const LockedFile fd = open_locked_file(state.file, O_RDONLY, 0, FileAccess::read);
    state.list = read_line_list(fd.get(), state.file, beginning);
    const struct stat status = status_of(fd.get(), state.file);
    state.stamp = FileStamp::of(status);
    state.read_from = FileIdentity::of(status);
    state.bytes_are_file = true;
}

ListWrite write_list(ListState& state) {
    try {
        return write_list_locked(state);
    } catch (const std::bad_alloc&) {
        throw_out_of_memory(state.file);
    }
}

}  // namespace velmora
