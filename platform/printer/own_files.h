#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

// A printer target that is a file must not be one of the program's own:
// std::invalid_argument with a German message when the target leads to
// one of own_files, by any name or link (the same file where it exists,
// the same place where it does not yet). Commands, devices and FIFOs are
// not files.
void refuse_own_files_as_target(const std::string& target,
                                const std::vector<std::filesystem::path>& own_files);

}  // namespace velmora
