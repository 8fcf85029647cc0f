#pragma once

#include <filesystem>
#include <string>

namespace velmora::test {

// The whole content of a file, read as the programs read theirs (by
// read_blocks); FileError if it cannot be opened or read.
std::string read_file_bytes(const std::filesystem::path& file);

}  // namespace velmora::test
