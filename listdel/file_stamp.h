#pragma once

#include <ctime>

#include <sys/stat.h>
#include <sys/types.h>

namespace velmora {

// What tells a file changed since it was read: which file it is, its size
// and when it was last written.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static FileStamp of(const struct stat& status) noexcept {
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
    }
    friend bool operator==(const FileStamp& a, const FileStamp& b) noexcept {
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
    }
};

}  // namespace velmora
