#include <gtest/gtest.h>

#include <functional>

#include "tests/screen/screen_fixture.h"

namespace velmora {
namespace {

using test::ScreenTest;
using test::text_at;

constexpr std::uint8_t background_ch = 0xB0;  // ░
constexpr std::uint8_t background_attr = 0xF7;

class WindowTest : public ScreenTest {
protected:
    void SetUp() override {
        toolkit.init_screen();
        toolkit.fill_area({1, 1, 25, 80}, background_ch, background_attr);
    }

    // Every cell of the screen against `expected`.
    void expect_screen(const std::function<Cell(int row, int col)>& expected) {
        for (int row = 1; row <= screen_rows; ++row) {
            for (int col = 1; col <= screen_cols; ++col) {
                // Stops at the first wrong cell instead of reporting the rest of the screen too.
                // ASSERT leaves only this helper; the test that called it runs on.
                ASSERT_EQ(console.at(row, col), expected(row, col))
                    << "row " << row << ", column " << col;
            }
        }
    }

    // Takes the earlier screen by reference, so the caller must hold its own copy from before the
    // change.
    void expect_screen_equals(const ScreenBuffer& before) {
        expect_screen([&](int row, int col) { return before.at(row, col); });
    }
};

constexpr Cell background{background_ch, background_attr};

// The title window of the main screen: rows 2 to 4, columns 6 to 75; its
// shadow covers rows 3 to 5 in columns 76 and 77, and row 5 from column 8.
Cell title_window_cell(int row, int col) {
    // From open_window(2, 6, 3, 70): row, column, height, width, borders included. The last row is
    // 2 + 3 - 1 = 4 and the last column 6 + 70 - 1 = 75.
    const bool in_box = row >= 2 && row <= 4 && col >= 6 && col <= 75;
    const bool in_shadow =
        (row >= 3 && row <= 5 && (col == 76 || col == 77)) || (row == 5 && col >= 8 && col <= 77);
    // A shadow changes the attribute only, so the ground's character stays.
    if (in_shadow) return {background_ch, 0x07};
    if (!in_box) return background;
    // The corners come before the edges, because the tests for row 2 or 4 and column 6 or 75 below
    // would match them too.
    if (row == 2 && col == 6) return {0xDA, 0x7E};   // ┌
    if (row == 2 && col == 75) return {0xBF, 0x7E};  // ┐
    if (row == 4 && col == 6) return {0xC0, 0x7E};   // └
    if (row == 4 && col == 75) return {0xD9, 0x7E};  // ┘
    if (row == 2 || row == 4) return {0xC4, 0x7E};   // ─
    if (col == 6 || col == 75) return {0xB3, 0x7E};  // │
    return {' ', 0x7E};
}

TEST_F(WindowTest, SingleFrameWithShadowCellByCell) {
    toolkit.open_window({2, 6, 3, 70}, {0x7E, Frame::single_line, Shadow::right_and_below});
    expect_screen(title_window_cell);
    EXPECT_EQ(toolkit.open_windows(), 1u);
}

TEST_F(WindowTest, ShadowKeepsTheCharactersUnderIt) {
    toolkit.print_attr(5, 8, "abc", 0x1E);
    toolkit.print_attr(3, 76, "xy", 0x2A);
    toolkit.open_window({2, 6, 3, 70}, {0x7E, Frame::single_line, Shadow::right_and_below});
    EXPECT_EQ(console.at(5, 8), (Cell{'a', 0x07}));
    EXPECT_EQ(console.at(5, 10), (Cell{'c', 0x07}));
    EXPECT_EQ(console.at(3, 76), (Cell{'x', 0x07}));
    EXPECT_EQ(console.at(3, 77), (Cell{'y', 0x07}));
}

TEST_F(WindowTest, DoubleFrameCorners) {
    toolkit.open_window({12, 6, 3, 40}, {0xE4, Frame::double_line, Shadow::right_and_below});
    EXPECT_EQ(console.at(12, 6), (Cell{0xC9, 0xE4}));   // ╔
    EXPECT_EQ(console.at(12, 7), (Cell{0xCD, 0xE4}));   // ═
    EXPECT_EQ(console.at(12, 45), (Cell{0xBB, 0xE4}));  // ╗
    EXPECT_EQ(console.at(13, 6), (Cell{0xBA, 0xE4}));   // ║
    EXPECT_EQ(console.at(13, 45), (Cell{0xBA, 0xE4}));
    EXPECT_EQ(console.at(13, 20), (Cell{' ', 0xE4}));
    EXPECT_EQ(console.at(14, 6), (Cell{0xC8, 0xE4}));  // ╚
    EXPECT_EQ(console.at(14, 30), (Cell{0xCD, 0xE4}));
    EXPECT_EQ(console.at(14, 45), (Cell{0xBC, 0xE4}));  // ╝
    EXPECT_EQ(console.at(12, 46), background);
    EXPECT_EQ(console.at(13, 46), (Cell{background_ch, 0x07}));
    EXPECT_EQ(console.at(15, 47), (Cell{background_ch, 0x07}));
    EXPECT_EQ(console.at(15, 7), background);
    EXPECT_EQ(console.at(15, 8), (Cell{background_ch, 0x07}));
}

TEST_F(WindowTest, WithoutShadowOnlyTheBoxChanges) {
    toolkit.open_window({10, 20, 4, 10}, {0x1F, Frame::single_line, Shadow::none});
    expect_screen([](int row, int col) {
        if (row < 10 || row > 13 || col < 20 || col > 29) return background;
        if (row == 10 && col == 20) return Cell{0xDA, 0x1F};  // ┌
        if (row == 13 && col == 29) return Cell{0xD9, 0x1F};  // ┘
        if (row == 10 && col == 29) return Cell{0xBF, 0x1F};  // ┐
        if (row == 13 && col == 20) return Cell{0xC0, 0x1F};  // └
        if (row == 10 || row == 13) return Cell{0xC4, 0x1F};  // ─
        if (col == 20 || col == 29) return Cell{0xB3, 0x1F};  // │
        return Cell{' ', 0x1F};
    });
}

TEST_F(WindowTest, CloseRestoresBoxAndShadow) {
    toolkit.print_attr(3, 10, "under the window", 0x4E);
    toolkit.print_attr(5, 20, "under the shadow", 0x4E);
    const ScreenBuffer before = console.cells();
    toolkit.open_window({2, 6, 3, 70}, {0x7E, Frame::single_line, Shadow::right_and_below});
    toolkit.print_attr(3, 9, "title", 0x74);
    toolkit.close_window();
    expect_screen_equals(before);
    EXPECT_EQ(toolkit.open_windows(), 0u);
}

TEST_F(WindowTest, CloseLeavesCellsOutsideTheWindowAlone) {
    toolkit.open_window({2, 6, 3, 70}, {0x7E, Frame::single_line, Shadow::right_and_below});
    // The corners beside the shadow are not covered by the window.
    toolkit.print_attr(2, 76, "ab", 0x1E);
    toolkit.print_attr(5, 6, "cd", 0x1E);
    toolkit.close_window();
    EXPECT_EQ(console.at(2, 76), (Cell{'a', 0x1E}));
    EXPECT_EQ(console.at(2, 77), (Cell{'b', 0x1E}));
    EXPECT_EQ(console.at(5, 6), (Cell{'c', 0x1E}));
    EXPECT_EQ(console.at(5, 7), (Cell{'d', 0x1E}));
    EXPECT_EQ(console.at(5, 8), background);
}

TEST_F(WindowTest, NestedWindowsCloseInTurn) {
    const ScreenBuffer empty = console.cells();
    toolkit.open_window({2, 6, 3, 70}, {0x7E, Frame::single_line, Shadow::right_and_below});
    toolkit.open_window({7, 6, 16, 70}, {0x7E, Frame::single_line, Shadow::right_and_below});
    toolkit.print_attr(8, 9, "Morvex", 0x7E);
    const ScreenBuffer two = console.cells();
    // Overlaps the form window and its shadow.
    toolkit.open_window({20, 60, 5, 20}, {0xE4, Frame::double_line, Shadow::right_and_below});
    EXPECT_EQ(toolkit.open_windows(), 3u);

    toolkit.close_window();
    expect_screen_equals(two);
    toolkit.close_window();
    expect_screen(title_window_cell);
    toolkit.close_window();
    expect_screen_equals(empty);
    EXPECT_EQ(toolkit.open_windows(), 0u);
}

TEST_F(WindowTest, CloseWithoutWindowChangesNothing) {
    const ScreenBuffer before = console.cells();
    toolkit.close_window();
    expect_screen_equals(before);
    EXPECT_EQ(toolkit.open_windows(), 0u);
}

TEST_F(WindowTest, InitScreenEmptiesTheStack) {
    toolkit.open_window({2, 6, 3, 70}, {0x7E, Frame::single_line, Shadow::right_and_below});
    toolkit.open_window({7, 6, 16, 70}, {0x7E, Frame::single_line, Shadow::right_and_below});
    toolkit.init_screen();
    EXPECT_EQ(toolkit.open_windows(), 0u);
    const ScreenBuffer before = console.cells();
    toolkit.close_window();
    expect_screen_equals(before);
}

// Window n of the stack: one row high, its own column and attribute.
void open_numbered_window(Toolkit& toolkit, int n) {
    toolkit.open_window({1 + n % 20, 1 + n, 3, 4},
                        {static_cast<std::uint8_t>(0x10 + n), Frame::single_line, Shadow::none});
}

TEST_F(WindowTest, FiftyWindowsAtMost) {
    for (int n = 0; n < 49; ++n) open_numbered_window(toolkit, n);
    const ScreenBuffer before_fiftieth = console.cells();
    open_numbered_window(toolkit, 49);
    const ScreenBuffer fifty = console.cells();
    EXPECT_EQ(toolkit.open_windows(), 50u);

    // The 51st is not drawn and not kept.
    toolkit.open_window({10, 30, 5, 20}, {0x4F, Frame::double_line, Shadow::right_and_below});
    EXPECT_EQ(toolkit.open_windows(), 50u);
    expect_screen_equals(fifty);

    // Its close is used up by it: the 50th window stays.
    toolkit.close_window();
    EXPECT_EQ(toolkit.open_windows(), 50u);
    expect_screen_equals(fifty);

    toolkit.close_window();
    EXPECT_EQ(toolkit.open_windows(), 49u);
    expect_screen_equals(before_fiftieth);
}

TEST_F(WindowTest, ClosingEverythingAfterTheLimitRestoresTheScreen) {
    const ScreenBuffer empty = console.cells();
    for (int n = 0; n < 50; ++n) open_numbered_window(toolkit, n);
    for (int n = 0; n < 3; ++n)
        toolkit.open_window({10, 30, 5, 20}, {0x4F, Frame::double_line, Shadow::right_and_below});
    while (toolkit.open_windows() > 0) toolkit.close_window();
    expect_screen_equals(empty);
    // A window opened now is kept again.
    toolkit.open_window({2, 6, 3, 70}, {0x7E, Frame::single_line, Shadow::right_and_below});
    EXPECT_EQ(toolkit.open_windows(), 1u);
    expect_screen(title_window_cell);
}

TEST_F(WindowTest, WindowAtTheScreenEdgeIsCutAndRestored) {
    const ScreenBuffer before = console.cells();
    toolkit.open_window({23, 70, 5, 20}, {0x1F, Frame::double_line, Shadow::right_and_below});
    EXPECT_EQ(console.at(23, 70), (Cell{0xC9, 0x1F}));  // ╔
    EXPECT_EQ(console.at(23, 80), (Cell{0xCD, 0x1F}));
    EXPECT_EQ(console.at(25, 70), (Cell{0xBA, 0x1F}));
    toolkit.close_window();
    expect_screen_equals(before);
}

TEST_F(WindowTest, FrameBoxDrawsWithoutSaving) {
    toolkit.print_attr(11, 22, "inside", 0x4E);
    toolkit.frame_box({10, 20, 4, 12}, {0x1F, Frame::double_line, Shadow::right_and_below},
                      Fill::keep);
    EXPECT_EQ(toolkit.open_windows(), 0u);
    EXPECT_EQ(console.at(10, 20), (Cell{0xC9, 0x1F}));
    EXPECT_EQ(console.at(13, 31), (Cell{0xBC, 0x1F}));
    // fill 0 leaves the interior as it was.
    EXPECT_EQ(text_at(console.cells(), 11, 22, 6), "inside");
    EXPECT_EQ(console.at(11, 22).attr, 0x4E);
    EXPECT_EQ(console.at(11, 21), background);
    EXPECT_EQ(console.at(11, 32), (Cell{background_ch, 0x07}));
    EXPECT_EQ(console.at(14, 22), (Cell{background_ch, 0x07}));

    toolkit.frame_box({10, 20, 4, 12}, {0x1F, Frame::single_line, Shadow::none}, Fill::clear);
    EXPECT_EQ(console.at(10, 20), (Cell{0xDA, 0x1F}));
    EXPECT_EQ(console.at(11, 22), (Cell{' ', 0x1F}));
    EXPECT_EQ(console.at(11, 21), (Cell{' ', 0x1F}));

    toolkit.close_window();  // nothing was saved, nothing comes back
    EXPECT_EQ(console.at(10, 20), (Cell{0xDA, 0x1F}));
}

TEST_F(WindowTest, FillAreaCoversExactlyItsCells) {
    toolkit.fill_area({3, 4, 2, 5}, '*', 0x2E);
    expect_screen([](int row, int col) {
        const bool inside = row >= 3 && row <= 4 && col >= 4 && col <= 8;
        return inside ? Cell{'*', 0x2E} : background;
    });
}

TEST_F(WindowTest, PrintAttrAndPrintKeep) {
    toolkit.print_attr(3, 9, "VELMORA", 0x74);
    EXPECT_EQ(text_at(console.cells(), 3, 9, 7), "VELMORA");
    EXPECT_EQ(console.at(3, 9).attr, 0x74);
    EXPECT_EQ(console.at(3, 15).attr, 0x74);
    // Seven letters from column 9 end in column 15; the next cell must be untouched.
    EXPECT_EQ(console.at(3, 16), background);

    // Starts one column before the coloured word, so a single call crosses two colours and each
    // cell must keep its own.
    toolkit.print_keep(3, 8, "abc");
    EXPECT_EQ(console.at(3, 8), (Cell{'a', background_attr}));
    EXPECT_EQ(console.at(3, 9), (Cell{'b', 0x74}));
    EXPECT_EQ(console.at(3, 10), (Cell{'c', 0x74}));

    // Nothing wraps into the next row.
    toolkit.print_attr(4, 79, "wxyz", 0x1E);
    // From column 79 only w and x fit; y and z are dropped.
    EXPECT_EQ(console.at(4, 80), (Cell{'x', 0x1E}));
    EXPECT_EQ(console.at(5, 1), background);
}

// chars and attrs must be eight characters long, as the test reads them by column.
struct StatusCase {
    std::string_view text;
    std::string_view chars;  // columns 1 to 8
    std::string_view attrs;  // columns 1 to 8: 'a' attr1, 'b' attr2
    char rest;               // the attribute of columns 9 to 80
};

TEST_F(WindowTest, StatusLineSwitchesColoursAtEveryCaret) {
    const std::vector<StatusCase> cases{
        {"abcdef", "abcdef  ", "aaaaaaaa", 'a'},  {"ab^cd^ef", "abcdef  ", "aabbaaaa", 'a'},
        {"ab^cdef", "abcdef  ", "aabbbbbb", 'b'}, {"^^ab", "ab      ", "aaaaaaaa", 'a'},
        {"^x^y^z", "xyz     ", "babbbbbb", 'b'},  {"", "        ", "aaaaaaaa", 'a'},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.text);
        toolkit.fill_area({25, 1, 1, 80}, '#', 0x00);
        toolkit.status_line(25, c.text, 0x4F, 0x1E);
        const auto attr = [](char which) -> std::uint8_t { return which == 'a' ? 0x4F : 0x1E; };
        for (int col = 1; col <= 8; ++col) {
            const auto i = static_cast<std::size_t>(col - 1);
            EXPECT_EQ(console.at(25, col),
                      (Cell{static_cast<std::uint8_t>(c.chars[i]), attr(c.attrs[i])}))
                << "column " << col;
        }
        for (int col = 9; col <= 80; ++col) {
            EXPECT_EQ(console.at(25, col), (Cell{' ', attr(c.rest)})) << "column " << col;
        }
        EXPECT_EQ(console.at(24, 1), background);
    }
}

TEST_F(WindowTest, StatusLineOfTheMainScreen) {
    // Exactly 50 characters, with the F3 entry in columns 8 to 19 and the ESC entry in 40 to 49.
    // It holds no caret, so one colour runs through to column 80, and blanks follow from column
    // 51.
    const std::string_view menu = "       <F3> DRUCKEN  \xFE  <F4> LISTE  \xFE  <ESC> ENDE ";  // ■
    toolkit.status_line(25, menu, 0x4F, 0x4F);
    EXPECT_EQ(text_at(console.cells(), 25, 1, 50), menu);
    for (int col = 1; col <= 80; ++col) {
        EXPECT_EQ(console.at(25, col).attr, 0x4F) << "column " << col;
        if (col > 50) {
            EXPECT_EQ(console.at(25, col).ch, ' ') << "column " << col;
        }
    }
}

}  // namespace
}  // namespace velmora
