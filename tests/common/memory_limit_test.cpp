// Reading a file larger than the memory left: only what the lines' widths
// keep is held.
#include "common/file_error.h"
#include "common/text_line_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

void read_under_memory_limit(const fs::path& file) {
    rlimit limit{256u << 20, 256u << 20};
    ::setrlimit(RLIMIT_AS, &limit);
    try {
        const std::vector<std::string> lines = read_text_lines(file, {38, 38});
        const bool cut = lines.size() == 1 && lines[0] == "x" + std::string(37, '\0');
        std::exit(cut ? 0 : 2);
    } catch (const FileError& error) {
        std::cerr << error.what();
        std::exit(1);
    }
}

// One line of 384 MiB, more than the 256 MiB the reader may use: read
// through, its first 38 bytes kept.
TEST(ReadTextLines, AHugeLineCostsOnlyItsWidth) {
    const test::TempFolder folder;
    const fs::path file = folder / "quittung.dat";
    test::write_bytes(file, "x");
    fs::resize_file(file, std::uintmax_t{384} << 20);
    EXPECT_EXIT(read_under_memory_limit(file), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velmora
