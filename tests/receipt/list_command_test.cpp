// F4 of the receipt program without a payer list.
#include <gtest/gtest.h>

#include <filesystem>

#include "receipt/list_command.h"
#include "receipt/main_loop.h"
#include "tests/receipt/receipt_harness.h"

namespace velmora {
namespace {

TEST(ListCommand, WithoutAPayerListStartsNothingAndShowsNothing) {
    test::ReceiptHarness h;
    build_main_screen(h.state, h.context);
    // Both pictures are taken after a flush, so they hold what was really presented: the first the
    // finished main screen, the second anything the command may have drawn.
    h.console.flush();
    const ScreenBuffer before = h.presenter.last_presented();
    const std::size_t windows = h.toolkit.open_windows();

    run_list_tool(h.context);
    h.console.flush();

    EXPECT_FALSE(std::filesystem::exists(h.context.payer_list_file));
    // No suspend means the screen was never given up for a started program, and the check before
    // it shows that the missing list is not created either.
    EXPECT_EQ(h.presenter.suspends(), 0);
    EXPECT_EQ(h.toolkit.open_windows(), windows);
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            ASSERT_EQ(h.presenter.last_presented().at(row, col), before.at(row, col))
                << row << "," << col;
        }
    }
}

}  // namespace
}  // namespace velmora
