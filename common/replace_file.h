#pragma once

#include <filesystem>
#include <functional>

namespace velmora {

// Replaces the file with what write_content writes to the descriptor it is
// given (returning false with errno set on failure). The content goes to a
// temporary file in the same folder, is flushed to disk and renamed over
// the old file with the old file's permissions, so a failure or a crash at
// any point leaves the old file whole. A symbolic link stays a link and
// what it points to is replaced. FileError on failure.
void replace_file(const std::filesystem::path& file,
                  const std::function<bool(int fd)>& write_content);

}  // namespace velmora
