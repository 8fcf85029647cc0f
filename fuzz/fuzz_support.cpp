#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace velmora::fuzz {

const std::filesystem::path& scratch_dir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (std::filesystem::is_directory("/dev/shm")) base = "/dev/shm";
        std::string pattern = (base / "velmora-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder in " + base.string());
        }
        return std::filesystem::path(pattern);
    }();
    return dir;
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
    const std::string_view content = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // bytes since the last CR
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\r') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
        } else {
            line += content[i];
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

}  // namespace velmora::fuzz
