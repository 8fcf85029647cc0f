#pragma once

#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace velmora {

// Replaces the file with what write_content writes to the descriptor it is
// given, from its start and in order (returning false with errno set on
// failure). The content goes to a temporary file in the same folder, is
// flushed to disk and renamed over the old file with the old file's owner,
// group, permissions, ACL and extended attributes, so a failure or a crash
// at any point leaves the old file whole. A file with more than one name,
// whose owner and group could not be kept by a new file, or that the folder
// does not let us rename over (another user's, under the sticky bit), is
// written over in place from that temporary file instead, crash-safe too
// (rewrite_in_place). A symbolic link stays a link and what it points to is
// replaced. Our own temporary files left by a crash more than a minute ago
// go. FileError on failure.
void replace_file(const std::filesystem::path& file,
                  const std::function<bool(int fd)>& write_content);

// The same for an existing file the caller has opened for reading and
// writing and locked (open_locked_file), with the name it was opened by.
// Returns the status of the file as written, before anyone else could
// write it.
struct stat replace_locked_file(const std::filesystem::path& file, int locked_fd,
                                const std::function<bool(int fd)>& write_content);

}  // namespace velmora
