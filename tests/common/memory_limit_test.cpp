// Reading a file larger than the memory left: a German message naming the
// file, never std::bad_alloc.
#include "common/file_error.h"
#include "common/text_line_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <sys/resource.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

void read_under_memory_limit(const fs::path& file) {
    rlimit limit{256u << 20, 256u << 20};
    ::setrlimit(RLIMIT_AS, &limit);
    try {
        read_text_lines(file, 5);
    } catch (const FileError& error) {
        std::cerr << error.what();
        std::exit(1);
    }
    std::exit(0);
}

// One line of a gigabyte does not fit in 256 MiB: a German message, no
// std::bad_alloc.
TEST(ReadTextLines, RunningOutOfMemoryIsAMessageNamingTheFile) {
    const test::TempFolder folder;
    const fs::path file = folder / "quittung.dat";
    test::write_bytes(file, "x");
    fs::resize_file(file, std::uintmax_t{1} << 30);
    EXPECT_EXIT(read_under_memory_limit(file), testing::ExitedWithCode(1),
                "quittung.dat: Datei kann nicht bearbeitet werden "
                "\\(nicht genug Arbeitsspeicher\\)$");
}

}  // namespace
}  // namespace velmora
