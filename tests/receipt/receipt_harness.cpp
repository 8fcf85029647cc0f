#include "tests/receipt/receipt_harness.h"

#include "common/cp437.h"

namespace velmora::test {

ReceiptHarness::ReceiptHarness()
    : context{toolkit,
              printer,
              Layout::a,
              folder.path() / "quittung.dat",
              folder.path() / "quittung.adr",
              [] { return std::string("07.03.1995"); }} {
    context.journal_file = folder.path() / "quittung.jnl";
    toolkit.init_screen();
}

std::vector<std::string> golden_differences(const ScreenBuffer& cells, const GoldenScreen& golden) {
    return golden_differences(
        screen_rows, screen_cols,
        [&](int row, int col) {
            // Golden cells hold Unicode, so the CP437 byte is converted first.
            const Cell& cell = cells.at(row, col);
            return ShownCell{cp437_to_unicode(cell.ch), cell.attr};
        },
        golden);
}

}  // namespace velmora::test
