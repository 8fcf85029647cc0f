#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace velmora {

// Which file a name led to when it was read, and whose it was.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;

    static FileIdentity of(const struct stat& status) noexcept {
        return {status.st_dev, status.st_ino, status.st_uid, status.st_gid};
    }
};

// Whether the file a name leads to now may stand for the one read: the
// same file, or one a rewrite by rename put in its place, which has a
// single name and the old one's owner and group. Another user's file, or
// a second name of some other file, is not.
inline bool still_the_file_read(const FileIdentity& read, const struct stat& now) noexcept {
    if (now.st_dev == read.device && now.st_ino == read.inode) return true;
    return now.st_nlink == 1 && now.st_uid == read.owner && now.st_gid == read.group;
}

}  // namespace velmora
