/*
 * Creates a FIFO or a socket file under a name that must not exist yet; failing system calls are
 * reported with their errno.
 */
#include "tests/support/special_files.h"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora::test {

void make_fifo(const std::filesystem::path& file) {
    if (::mkfifo(file.c_str(), 0666) != 0) {
        throw std::system_error(errno, std::generic_category(), "mkfifo " + file.string());
    }
}

void make_socket(const std::filesystem::path& file) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte of sun_path stays free for the closing zero, which the zeroed address supplies: 108
    // bytes hold a name of 107.
    if (file.string().size() >= sizeof address.sun_path) {
        throw std::runtime_error("socket name too long: " + file.string());
    }
    file.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Saved first, as close may overwrite the errno of a failed socket or bind.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!bound) throw std::system_error(error, std::generic_category(), "socket " + file.string());
}

}  // namespace velmora::test
