#include "tests/receipt/receipt_harness.h"

#include "common/cp437.h"

namespace velmora::test {

ReceiptHarness::ReceiptHarness()
    : context{toolkit, printer, Layout::a, folder.path() / "quittung.dat",
              folder.path() / "quittung.adr", [] { return std::string("07.03.1995"); }} {
    toolkit.init_screen();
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

}  // namespace velmora::test
