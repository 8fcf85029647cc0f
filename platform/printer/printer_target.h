#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

// Where a printer path really leads: the folder as realpath gives it (a
// missing rest of it as written), the last name with its symbolic links
// followed, also a last link to something that does not exist yet. The
// device-or-file choice is made on this path, so that no link can make a
// file appear under /dev. std::nullopt with errno set when the folder
// cannot be resolved or the links loop.
std::optional<std::filesystem::path> resolve_printer_path(const std::string& target);

// Whether a resolved path lies in /dev.
bool lies_under_dev(const std::filesystem::path& resolved);

}  // namespace velmora
