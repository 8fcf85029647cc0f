#pragma once

#include <chrono>
#include <filesystem>

#include <sys/types.h>

#include "common/file_descriptor.h"
#include "common/regular_file.h"

namespace velmora {

// How long a program waits for the other one to let go of a file.
inline constexpr std::chrono::milliseconds lock_patience{10000};

// An open file and the lock that keeps the other programs out while it is
// open: the lock goes when the file is closed.
class LockedFile {
public:
    LockedFile() = default;
    LockedFile(FileDescriptor file, FileDescriptor lock)
        : lock_(std::move(lock)), file_(std::move(file)) {}

    int get() const noexcept { return file_.get(); }
    // Closes the file, then lets the lock go; false when the close failed.
    bool close() noexcept;

private:
    FileDescriptor lock_;  // the lock file's; none where the file itself is locked
    FileDescriptor file_;
};

// Opens the regular file as open_regular_file does and locks it, shared
// when opened read-only and exclusive otherwise. The lock is held on the
// file's lock file, ".NAME.lock" beside it, which only those who may write
// the file can open (made by the first of them, read and write for each
// class of users that may write the file), so that someone who may only
// read the file cannot hold anyone up; a reader who cannot open it reads
// unlocked. The file itself is locked instead where no lock file can be
// trusted, and as well where the file has more than one name. Once the
// lock is had the descriptor is the file the name points to: a file
// renamed over or removed meanwhile is let go and the name opened again.
// What a crash during an in-place rewrite left is completed first
// (finish_interrupted_rewrite), by an open for writing of its own where
// this one is read-only. FileError when the lock cannot be had within
// `patience`.
LockedFile open_locked_file(const std::filesystem::path& file, int flags, mode_t mode,
                            FileAccess access, std::chrono::milliseconds patience = lock_patience);

// Whether another program holds the file's lock now, as one who writes
// the file would find it; false for a missing file and one behind a link
// that is not followed.
bool locked_by_another(const std::filesystem::path& file);

}  // namespace velmora
