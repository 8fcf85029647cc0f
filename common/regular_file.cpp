#include "common/regular_file.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

#include "common/file_error.h"
#include "common/trusted_links.h"

namespace velmora {
namespace {

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "ein Ordner";
    if (S_ISFIFO(mode)) return "eine benannte Pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "ein Gerät";
    if (S_ISSOCK(mode)) return "ein Socket";
    return "keine Datei";
}

// Opens that fail this often in a row are no race with another program.
constexpr int most_tries = 8;

[[noreturn]] void throw_not_regular(const std::filesystem::path& file, mode_t mode) {
    throw FileError(file, std::string("keine gewöhnliche Datei, sondern ") + kind_of(mode));
}

// Opens the name; -1 where O_EXCL found it made meanwhile.
FileDescriptor open_named(const std::filesystem::path& file, int flags, mode_t mode,
                          FileAccess access) {
    FileDescriptor fd(open_file(file, flags | O_NONBLOCK | O_NOCTTY, mode));
    if (fd.get() >= 0 || ((flags & O_EXCL) != 0 && errno == EEXIST)) return fd;
    const int error = errno;
    // A folder opened for writing, a FIFO or socket without its other
    // end: say what the name is rather than what the open said.
    struct stat status;
    if (::stat(file.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) throw_not_regular(file, status.st_mode);
    } else if (errno == ENOENT && (flags & O_CREAT) != 0 && error != ENOENT) {
        throw_folder_error(file, error);  // the file was to be made there
    }
    throw_file_error(file, error, access);
}

}  // namespace

FileDescriptor open_regular_file(const std::filesystem::path& file, int flags, mode_t mode,
                                 FileAccess access) {
    for (int tries = 0; tries < most_tries; ++tries) {
        const std::optional<struct stat> expected = follow_trusted_links(file);
        // A file made here is made under its own name, never through a
        // link put there since.
        const int create = expected ? flags & ~O_CREAT : flags | (flags & O_CREAT ? O_EXCL : 0);
        FileDescriptor fd = open_named(file, create, mode, access);
        if (fd.get() < 0) continue;  // made by another program meanwhile
        struct stat opened;
        if (::fstat(fd.get(), &opened) != 0) throw_file_error(file, errno, access);
        if (!S_ISREG(opened.st_mode)) throw_not_regular(file, opened.st_mode);
        // The name must still lead, by trusted links, to the file opened.
        const std::optional<struct stat> now = expected ? expected : follow_trusted_links(file);
        if (!now || !same_file(*now, opened)) continue;
        // Reads and writes of a regular file wait as usual.
        const int status_flags = ::fcntl(fd.get(), F_GETFL);
        if (status_flags < 0 || ::fcntl(fd.get(), F_SETFL, status_flags & ~O_NONBLOCK) != 0) {
            throw_file_error(file, errno, access);
        }
        return fd;
    }
    throw FileError(file, "wird immer wieder ersetzt, während es geöffnet wird");
}

void throw_file_error(const std::filesystem::path& file, int error_number, FileAccess access) {
    if (access == FileAccess::read) throw_read_error(file, error_number);
    throw_write_error(file, error_number);
}

}  // namespace velmora
