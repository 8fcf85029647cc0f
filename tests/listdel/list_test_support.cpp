#include "list_test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "listdel/list_tool.h"

namespace velmora::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "listdel-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string row_text(const ScreenBuffer& cells, int row) {
    std::string text;
    for (int col = 1; col <= screen_cols; ++col) {
        text += static_cast<char>(cells.at(row, col).ch);
    }
    return text;
}

std::string row_attrs(const ScreenBuffer& cells, int row) {
    std::string attrs;
    for (int col = 1; col <= screen_cols; ++col) {
        attrs += static_cast<char>(cells.at(row, col).attr);
    }
    return attrs;
}

std::string numbered_lines(int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i) {
        bytes += "Zeile " + std::to_string(i) + "\r\n";
    }
    return bytes;
}

std::string padded(std::string_view text) {
    std::string row(text);
    row.resize(screen_cols, ' ');
    return row;
}

bool run_tool(MemoryPresenter& presenter, const std::filesystem::path& file) {
    Console console(presenter);
    try {
        edit_list(console, file);
        return true;
    } catch (const KeyScriptExhausted&) {
        return false;
    }
}

}  // namespace velmora::test
