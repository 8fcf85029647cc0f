/*
 * Writes under a temporary name and renames at the end; the first error stops the remaining steps,
 * and its errno goes into the FileError after the temporary file is removed.
 */
#include "escp/output_file.h"

#include "common/errno_text.h"
#include "common/file_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace velmora {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, int error_number) {
    throw FileError(file, "Datei kann nicht geschrieben werden (" + errno_text(error_number) + ")");
}

// write() may take only part of the bytes, so the rest is tried again, as is a call interrupted by
// a signal. On false, errno still holds the reason.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

void write_output_file(const std::filesystem::path& file, std::string_view bytes) {
    std::string temporary = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) fail(file, errno);

    // mkstemp makes the file private; output is an ordinary new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A umask of 022 gives mode 0644.
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
    // Saved now, because close() may overwrite errno.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        fail(file, error);
    }
}

}  // namespace velmora
