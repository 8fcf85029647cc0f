#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);

// SHA-256 of a file's bytes; nothing when it cannot be read (errno set).
std::optional<std::string> sha256_of_file(const std::filesystem::path& file);

}  // namespace velmora
