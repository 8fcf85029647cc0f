#include "common/file_lock.h"

#include <cerrno>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "common/file_error.h"
#include "common/in_place_rewrite.h"
#include "common/side_file.h"
#include "common/write_permission.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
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

// ".NAME.lock" beside the file the name leads to.
fs::path lock_file_of(const fs::path& name) {
    const fs::path file = link_target(name);
    return folder_of(file) / (side_file_prefix(file) + "lock");
}

// Read and write for each class of users that may write the file.
mode_t lock_mode(mode_t file_mode) {
    return ((file_mode & S_IWUSR) != 0 ? 0600 : 0) | ((file_mode & S_IWGRP) != 0 ? 0060 : 0) |
           ((file_mode & S_IWOTH) != 0 ? 0006 : 0);
}

// Whether a lock file lets only those hold it who may write the file: one
// of a user who may write it, open to no class that may not.
bool trusted_lock_file(const struct stat& lock, const struct stat& file, int file_fd) {
    if (!S_ISREG(lock.st_mode) || lock.st_nlink != 1) return false;
    const bool owner = lock.st_uid == ::geteuid() || lock.st_uid == 0 ||
                       user_may_write(lock.st_uid, file, file_fd);
    const bool group =
        (lock.st_mode & 0060) == 0 || ((file.st_mode & S_IWGRP) != 0 && lock.st_gid == file.st_gid);
    const bool others = (lock.st_mode & 0006) == 0 || (file.st_mode & S_IWOTH) != 0;
    return owner && group && others;
}

// The file's lock file, made by one who may write the file where it is
// missing; none where it cannot be opened or trusted.
FileDescriptor open_lock_file(const fs::path& name, int file_fd, const struct stat& file) {
    const fs::path lock = lock_file_of(name);
    constexpr int lock_flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    for (;;) {
        FileDescriptor fd(open_file(lock, lock_flags));
        if (fd.get() >= 0) {
            struct stat status;
            if (::fstat(fd.get(), &status) != 0 || !trusted_lock_file(status, file, file_fd)) {
                return FileDescriptor();
            }
            return fd;
        }
        if (errno != ENOENT || ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) {
            return FileDescriptor();
        }
        fd = FileDescriptor(open_file(lock, lock_flags | O_CREAT | O_EXCL, 0600));
        if (fd.get() < 0) {
            if (errno == EEXIST) continue;  // made by another program meanwhile
            return FileDescriptor();
        }
        // The file's group, where it can be had; the mode once the group is
        // set, and the file's ACL so transformed where it has one.
        if (::fchown(fd.get(), static_cast<uid_t>(-1), file.st_gid) != 0 ||
            ::fchmod(fd.get(), lock_mode(file.st_mode)) != 0) {
            ::fchmod(fd.get(), lock_mode(file.st_mode) & 0600);
            return fd;
        }
        const std::string acl = writers_only_acl(file_fd);
        if (!acl.empty()) {
            ::fsetxattr(fd.get(), "system.posix_acl_access", acl.data(), acl.size(), 0);
        }
        return fd;
    }
}

// Whether another open file description holds a lock that an exclusive
// one would wait for.
bool held_against_writing(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace

bool LockedFile::close() noexcept {
    const bool closed = file_.close();
    lock_ = FileDescriptor();
    return closed;
}

LockedFile open_locked_file(const fs::path& file, int flags, mode_t mode, FileAccess access,
                            std::chrono::milliseconds patience) {
    const short type = (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        FileDescriptor fd = open_regular_file(file, flags, mode, access);
        struct stat status;
        if (::fstat(fd.get(), &status) != 0) throw_file_error(file, errno, access);
        FileDescriptor lock = open_lock_file(file, fd.get(), status);
        const bool on_file_itself = lock.get() < 0 || status.st_nlink > 1;
        while ((lock.get() >= 0 && !try_lock(lock.get(), type, file, access)) ||
               (on_file_itself && !try_lock(fd.get(), type, file, access))) {
            if (Clock::now() >= deadline) {
                const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience);
                throw FileError(file, "Datei ist seit " + std::to_string(seconds.count()) +
                                          " Sekunden von einem anderen Programm gesperrt");
            }
            std::this_thread::sleep_for(retry_step);
        }
        if (!is_file_named(fd.get(), file)) continue;
        if (finish_interrupted_rewrite(file, fd.get(), type == F_WRLCK)) {
            return LockedFile(std::move(fd), std::move(lock));
        }
        // A copy a crash interrupted is to be completed, which takes
        // writing, before anyone reads.
        fd = FileDescriptor();
        lock = FileDescriptor();
        open_locked_file(file, O_RDWR, 0, FileAccess::write, patience);
    }
}

bool locked_by_another(const fs::path& file) {
    const FileDescriptor fd(open_file(file, O_RDONLY | O_NONBLOCK | O_NOCTTY));
    struct stat status;
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    try {
        const FileDescriptor lock = open_lock_file(file, fd.get(), status);
        const bool on_file_itself = lock.get() < 0 || status.st_nlink > 1;
        return (lock.get() >= 0 && held_against_writing(lock.get())) ||
               (on_file_itself && held_against_writing(fd.get()));
    } catch (const FileError&) {
        return false;  // a link not followed: the write says so
    }
}

}  // namespace velmora
