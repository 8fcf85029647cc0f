/*
 * Gives fuzz targets a scratch folder, a check that aborts on a broken property, and a splitter of
 * bytes into lines.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "tests/support/temp_folder.h"

namespace velmora::fuzz {

// Made on the first call and shared by later ones, so files stay between inputs unless removed.
const std::filesystem::path& scratch_dir() {
    // In memory where the system has a tmpfs, so flushing to disk costs nothing.
    static const test::TempFolder dir(std::filesystem::is_directory("/dev/shm")
                                          ? std::filesystem::path("/dev/shm")
                                          : std::filesystem::temp_directory_path());
    return dir.path();
}

void check(bool condition, const char* what, int row, int col) {
    if (condition) return;
    if (row > 0) {
        std::fprintf(stderr, "property broken: %s (row %d, column %d)\n", what, row, col);
    } else {
        std::fprintf(stderr, "property broken: %s\n", what);
    }
    std::abort();
}

std::vector<std::string> expected_lines(std::string_view bytes) {
    // Without a 0x1A, find gives npos and the whole text counts.
    const std::string_view content = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // bytes since the last CR
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\r') {
            lines.push_back(line);
            line.clear();
            open = false;
            // Only CR ends a line: "a\r\nb\nc" gives "a" and "b\nc".
            if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
        } else {
            line += content[i];
            open = true;
        }
    }
    // A final CR adds no empty line: "a\r" gives one line, "a\rb" two.
    if (open) lines.push_back(line);
    return lines;
}

}  // namespace velmora::fuzz
