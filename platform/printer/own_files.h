#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A printer target that is a file must not be one of the program's own:
// std::invalid_argument with a German message when the target leads to
// one of own_files, by any name or link (the same file where it exists,
// the same place where it does not yet). Commands, devices and FIFOs are
// not files. FileError when a symbolic link on the way may not be
// followed (follow_trusted_links).
void refuse_own_files_as_target(const std::string& target,
                                const std::vector<std::filesystem::path>& own_files);

// The one of own_files that the open file is, by any name; nothing when
// it is none of them.
std::optional<std::filesystem::path> own_file_opened(
    int fd, const std::vector<std::filesystem::path>& own_files);

// What the printer-error window and the start say of a target that is
// that own file.
std::string own_file_refusal(const std::filesystem::path& own);

}  // namespace velmora
