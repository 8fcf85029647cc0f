#include "common/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#include "common/file_error.h"

namespace velmora {
namespace {

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "ein Ordner";
    if (S_ISFIFO(mode)) return "eine benannte Pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "ein Gerät";
    if (S_ISSOCK(mode)) return "ein Socket";
    return "keine Datei";
}

[[noreturn]] void throw_not_regular(const std::filesystem::path& file, mode_t mode) {
    throw FileError(file, std::string("keine gewöhnliche Datei, sondern ") + kind_of(mode));
}

}  // namespace

FileDescriptor open_regular_file(const std::filesystem::path& file, int flags, mode_t mode,
                                 FileAccess access) {
    FileDescriptor fd(open_file(file, flags | O_NONBLOCK | O_NOCTTY, mode));
    struct stat status;
    if (fd.get() < 0) {
        const int error = errno;
        // A folder opened for writing, a FIFO or socket without its other
        // end: say what the name is rather than what the open said.
        if (::stat(file.c_str(), &status) == 0) {
            if (!S_ISREG(status.st_mode)) throw_not_regular(file, status.st_mode);
        } else if (errno == ENOENT && (flags & O_CREAT) != 0 && error != ENOENT) {
            throw_folder_error(file, error);  // the file was to be made there
        }
        throw_file_error(file, error, access);
    }
    if (::fstat(fd.get(), &status) != 0) throw_file_error(file, errno, access);
    if (!S_ISREG(status.st_mode)) throw_not_regular(file, status.st_mode);
    // Reads and writes of a regular file wait as usual.
    const int status_flags = ::fcntl(fd.get(), F_GETFL);
    if (status_flags < 0 || ::fcntl(fd.get(), F_SETFL, status_flags & ~O_NONBLOCK) != 0) {
        throw_file_error(file, errno, access);
    }
    return fd;
}

void throw_file_error(const std::filesystem::path& file, int error_number, FileAccess access) {
    if (access == FileAccess::read) throw_read_error(file, error_number);
    throw_write_error(file, error_number);
}

}  // namespace velmora
