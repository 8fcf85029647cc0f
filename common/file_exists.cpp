/*
 * Checks the entry itself without following links; one that cannot be examined counts as absent.
 */
#include "common/file_exists.h"

#include <system_error>

namespace velmora {

bool file_exists(const std::filesystem::path& name) {
    if (name.empty()) return false;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(name, error));
}

}  // namespace velmora
