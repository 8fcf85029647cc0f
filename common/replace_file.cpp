#include "common/replace_file.h"

#include <cerrno>
#include <new>

#include <fcntl.h>
#include <unistd.h>

#include "common/extended_attributes.h"
#include "common/file_descriptor.h"
#include "common/file_error.h"
#include "common/file_lock.h"
#include "common/in_place_rewrite.h"
#include "common/side_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Gives the new file the old one's owner and group, or at least its group;
// false when not even the group can be kept.
bool take_owner_and_group(int fd, const struct stat& old) {
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
           ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// Writes the content to the side file and gives it this mode, flushed.
void write_content_to(const fs::path& file, const SideFile& side, mode_t mode,
                      const std::function<bool(int fd)>& write_content) {
    if (!write_content(side.fd()) || ::fchmod(side.fd(), mode) != 0 || !sync_file(side.fd())) {
        throw_write_error(file, errno);
    }
}

// A write refused because the name no longer leads to the file read:
// ESTALE, or errno's own reason.
[[noreturn]] void throw_replaced_meanwhile(const fs::path& file, int error) {
    if (error != ESTALE) throw_write_error(file, error);
    throw FileError(file,
                    "wurde inzwischen durch eine andere Datei oder einen Link ersetzt; "
                    "nichts geschrieben");
}

// Puts the side file in the place of the file `old` is the status of;
// false, with nothing changed, where the folder does not allow it (another
// user's file in a shared folder with the sticky bit).
bool rename_over(const fs::path& file, SideFile& side, const struct stat& old) {
    if (side.exchange_with(file, old)) return true;
    if (errno == EPERM || errno == EACCES) return false;
    throw_replaced_meanwhile(file, errno);
}

}  // namespace

struct stat replace_locked_file(const fs::path& link_or_file, int locked_fd,
                                const std::function<bool(int fd)>& write_content) {
    const fs::path file = link_target(link_or_file);
    struct stat old;
    if (::fstat(locked_fd, &old) != 0) throw_write_error(file, errno);
    // The file read and locked is the one written, whatever was put in
    // its name's way since.
    if (!is_file_named(locked_fd, file)) throw_replaced_meanwhile(file, ESTALE);
    remove_leftover_side_files(file);
    SideFile side(file);
    const bool owner_kept = take_owner_and_group(side.fd(), old);
    // Attributes and mode after the owner and the content: a change of
    // owner and a write clear the set-id bits and file capabilities.
    write_content_to(file, side, old.st_mode & 07777, [&](int fd) {
        if (!write_content(fd)) return false;
        copy_extended_attributes(locked_fd, fd);
        return true;
    });
    // Taken before the rename: once the new file has the name, others may
    // lock and write it, and what they add must not count as written here.
    struct stat written;
    if (::fstat(side.fd(), &written) != 0) throw_write_error(file, errno);
    // A second name, or an owner and group a new file cannot have, needs
    // the same file written over.
    if (old.st_nlink == 1 && owner_kept && rename_over(file, side, old)) return written;
    rewrite_in_place(file, locked_fd, side);
    if (::fstat(locked_fd, &written) != 0) throw_write_error(file, errno);
    return written;
}

void replace_file(const fs::path& link_or_file, const std::function<bool(int fd)>& write_content) {
    try {
        for (;;) {
            struct stat old;
            if (::stat(link_or_file.c_str(), &old) == 0) {
                // Opened for writing: a file the user may not write stays as
                // it is, even where the folder would allow the rename.
                const LockedFile fd = open_locked_file(link_or_file, O_RDWR, 0, FileAccess::write);
                replace_locked_file(link_or_file, fd.get(), write_content);
                return;
            }
            if (errno != ENOENT) throw_write_error(link_or_file, errno);
            const fs::path file = link_target(link_or_file);
            remove_leftover_side_files(file);
            SideFile side(file);
            write_content_to(file, side, new_file_mode(0644), write_content);
            if (side.rename_to(file)) return;
            // Made by another program meanwhile: that file is replaced.
            if (errno != EEXIST) throw_write_error(file, errno);
        }
    } catch (const std::bad_alloc&) {
        throw_out_of_memory(link_or_file);
    }
}

}  // namespace velmora
