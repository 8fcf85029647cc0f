#include "common/file_lock.h"

#include <cerrno>
#include <string>
#include <thread>

#include <fcntl.h>

#include "common/file_error.h"
#include "common/in_place_rewrite.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// How often a held lock is asked for again; short next to a human's wait.
constexpr std::chrono::milliseconds retry_step{10};

// True once locked; false while another description holds it. Polling
// instead of a blocking wait, so no signal or timer is needed to give up.
bool try_lock(int fd, short type, const std::filesystem::path& file, FileAccess access) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
        if (errno == EAGAIN || errno == EACCES) return false;
        if (errno != EINTR) throw_file_error(file, errno, access);
    }
}

}  // namespace

FileDescriptor open_locked_file(const std::filesystem::path& file, int flags, mode_t mode,
                                FileAccess access, std::chrono::milliseconds patience) {
    const short type = (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        FileDescriptor fd = open_regular_file(file, flags, mode, access);
        while (!try_lock(fd.get(), type, file, access)) {
            if (Clock::now() >= deadline) {
                const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience);
                throw FileError(file, "Datei ist seit " + std::to_string(seconds.count()) +
                                          " Sekunden von einem anderen Programm gesperrt");
            }
            std::this_thread::sleep_for(retry_step);
        }
        if (!is_file_named(fd.get(), file)) continue;
        if (finish_interrupted_rewrite(file, fd.get(), type == F_WRLCK)) return fd;
        // A copy a crash interrupted is to be completed, which takes
        // writing, before anyone reads.
        fd = FileDescriptor();
        open_locked_file(file, O_RDWR, 0, FileAccess::write, patience);
    }
}

}  // namespace velmora
