#pragma once

#include <filesystem>

namespace velmora {

// Whether the name leads to any entry at all: a folder or a dangling link
// counts too, an empty name never.
bool file_exists(const std::filesystem::path& name);

}  // namespace velmora
