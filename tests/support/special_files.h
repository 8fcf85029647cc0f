#pragma once

#include <filesystem>

namespace velmora::test {

// Names that are no regular files, for the tests of programs that must
// refuse them. std::runtime_error when one cannot be made.
void make_fifo(const std::filesystem::path& file);
// A socket bound to the name and closed again: the name stays.
void make_socket(const std::filesystem::path& file);

}  // namespace velmora::test
