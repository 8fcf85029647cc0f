#pragma once

#include <filesystem>

#include <sys/types.h>

#include "common/file_descriptor.h"

namespace velmora {

// What the file is opened for; the message of a failure says which.
enum class FileAccess { read, write };

// Opens the file (open(2) flags and mode) only when it is a regular file: a
// FIFO, device, folder or socket gives a FileError naming it. The open
// never waits for a FIFO's other end or a device.
FileDescriptor open_regular_file(const std::filesystem::path& file, int flags, mode_t mode,
                                 FileAccess access);

// A file that cannot be read or written, for the system's reason errno.
[[noreturn]] void throw_file_error(const std::filesystem::path& file, int error_number,
                                   FileAccess access);

}  // namespace velmora
