#pragma once

#include <chrono>
#include <filesystem>

#include <sys/types.h>

#include "common/file_descriptor.h"
#include "common/regular_file.h"

namespace velmora {

// How long a program waits for the other one to let go of a file.
inline constexpr std::chrono::milliseconds lock_patience{10000};

// Opens the regular file as open_regular_file does and locks it whole for
// this open file description, shared when opened read-only and exclusive
// otherwise; the lock goes with the last close. Once the lock is had the
// descriptor is the file the name points to: a file renamed over or
// removed meanwhile is let go and the name opened again. What a crash
// during an in-place rewrite left is completed first
// (finish_interrupted_rewrite), by an open for writing of its own where
// this one is read-only. FileError when the lock cannot be had within
// `patience`.
FileDescriptor open_locked_file(const std::filesystem::path& file, int flags, mode_t mode,
                                FileAccess access,
                                std::chrono::milliseconds patience = lock_patience);

}  // namespace velmora
