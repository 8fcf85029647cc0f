#include "tests/receipt/receipt_harness.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/cp437.h"

namespace velmora::testing {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ReceiptHarness::ReceiptHarness()
    : context{toolkit, printer, Layout::a, folder.path() / "quittung.dat",
              folder.path() / "quittung.adr", [] { return std::string("07.03.1995"); }} {
    toolkit.init_screen();
}

std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string dump_screen(const ScreenBuffer& cells, std::string_view legend_attrs,
                        std::string_view legend_chars) {
    std::string dump;
    for (int row = 1; row <= screen_rows; ++row) {
        std::string characters;
        std::string attributes;
        for (int col = 1; col <= screen_cols; ++col) {
            const Cell& cell = cells.at(row, col);
            characters += static_cast<char>(cell.ch);
            const std::size_t legend = legend_attrs.find(static_cast<char>(cell.attr));
            attributes += legend == std::string_view::npos ? '?' : legend_chars[legend];
        }
        dump += cp437_to_utf8(characters) + '\n' + attributes + '\n';
    }
    return dump;
}

}  // namespace velmora::testing
