// What each key does to the current line and the marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/listdel/list_test_support.h"

namespace velmora {
namespace {

using test::padded;
using test::row_attrs;
using test::row_text;
using namespace test::list_keys;

// One script of keys for a file of numbered lines. The current line is drawn on row 2 and the list
// moves beneath it, so a single row tells where the script has led.
struct MoveCase {
    const char* name;
    int lines;
    std::vector<Key> keys;
    int current;  // the line on row 2; 0 for none
};

std::vector<Key> repeated(const Key& key, int times) { return std::vector<Key>(times, key); }

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ListKeys, MovementKeysMoveTheCurrentLine) {
    const std::vector<MoveCase> cases = {
        {"Down", 3, {down}, 2},
        {"Down on the last line", 3, {down, down, down, down}, 3},
        {"Up on the first line", 3, {up}, 1},
        {"Up", 3, {down, down, up}, 2},
        {"PgDn with 30 lines", 30, {page_down}, 21},
        {"PgDn twice with 30 lines", 30, {page_down, page_down}, 30},
        {"PgDn with 21 lines", 21, {page_down}, 21},
        {"PgDn with 22 lines", 22, {page_down}, 21},
        {"PgDn with 5 lines", 5, {page_down}, 5},
        {"PgUp from line 26", 30, repeated(down, 25) + std::vector<Key>{page_up}, 6},
        {"PgUp twice from line 26", 30, repeated(down, 25) + std::vector<Key>{page_up, page_up}, 1},
        {"PgUp from line 21", 30, repeated(down, 20) + std::vector<Key>{page_up}, 1},
        {"PgUp from line 22", 30, repeated(down, 21) + std::vector<Key>{page_up}, 2},
        {"Home", 30, {page_down, down, home}, 1},
        {"End", 30, {end}, 30},
        {"End, then Down", 30, {end, down}, 30},
        {"other keys",
         30,
         {Key::character('x'), Key::scan(keys::left), Key::scan(keys::f3), Key::click(2, 5)},
         1},
        {"click on row 5", 30, {Key::click(5, 5)}, 4},
        {"click on row 24", 30, {Key::click(24, 80)}, 23},
        {"click after moving", 30, {down, down, Key::click(3, 1)}, 4},
        {"click below the last line", 3, {Key::click(10, 5)}, 1},
        {"click on the last line", 3, {Key::click(4, 5)}, 3},
        {"click on the header and the status row",
         30,
         {Key::click(1, 5), Key::click(25, 10), Key::click(25, 67), Key::click(25, 78)},
         1},
        {"Down in an empty list", 0, {down}, 0},
        {"PgDn in an empty list", 0, {page_down}, 0},
        {"End in an empty list", 0, {end}, 0},
        {"PgUp in an empty list", 0, {page_up}, 0},
        {"Enter in an empty list", 0, {enter}, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        test::write_bytes(folder / "liste", test::numbered_lines(c.lines));
        MemoryPresenter presenter;
        for (const Key& key : c.keys) {
            presenter.add_keys({key});
        }
        // False means that the tool took every key and then asked for another, so the last screen
        // shows the effect of the whole script.
        ASSERT_FALSE(test::run_tool(presenter, folder / "liste"));
        const ScreenBuffer& cells = presenter.last_presented();
        const std::string current = c.current == 0 ? "" : "Zeile " + std::to_string(c.current);
        EXPECT_EQ(row_text(cells, 2), padded(current));
        // Row 2 keeps the colours of the current line even when the list is empty.
        EXPECT_EQ(row_attrs(cells, 2), std::string(80, '\x7A'));
        // The list runs on below the current line.
        const std::string next =
            c.current == 0 || c.current == c.lines ? "" : "Zeile " + std::to_string(c.current + 1);
        // On the last line and in an empty list row 3 must be blank, which shows that the list
        // does not start over from the top.
        EXPECT_EQ(row_text(cells, 3), padded(next));
    }
}

TEST(ListClicks, AClickOnF10EndsAsF10Does) {
    // The text "<F10>=Ende" covers columns 68 to 77 of the status row; these are its first column,
    // one inside and its last.
    for (const int col : {68, 72, 77}) {
        SCOPED_TRACE(col);
        const test::TempFolder folder;
        test::write_bytes(folder / "liste", test::numbered_lines(3));
        MemoryPresenter presenter;
        presenter.add_keys({Key::click(25, col)});
        // Nothing is marked, so the tool ends without asking and needs no "j" in the script.
        EXPECT_TRUE(test::run_tool(presenter, folder / "liste"));
        EXPECT_EQ(presenter.keys_left(), 0u);
    }
}

TEST(ListClicks, AClickOnF10WithMarkedLinesAsksFirst) {
    const test::TempFolder folder;
    test::write_bytes(folder / "liste", test::numbered_lines(3));
    MemoryPresenter presenter;
    presenter.add_keys({Key::click(3, 1), enter, Key::click(25, 70), Key::character('j')});
    EXPECT_TRUE(test::run_tool(presenter, folder / "liste"));
    EXPECT_EQ(test::read_bytes(folder / "liste"), "Zeile 1\r\nZeile 3\r\n");
}

class ListMarks : public testing::Test {
protected:
    // Writes 30 lines, plays the keys and returns the screen at which the tool waits for more. The
    // reference stays valid after the return because the presenter belongs to the fixture.
    const ScreenBuffer& after(std::initializer_list<Key> keys) {
        test::write_bytes(folder_ / "liste", test::numbered_lines(30));
        presenter_.add_keys(keys);
        EXPECT_FALSE(test::run_tool(presenter_, folder_ / "liste"));
        return presenter_.last_presented();
    }

    test::TempFolder folder_;
    MemoryPresenter presenter_;
};

TEST_F(ListMarks, EnterMarksTheCurrentLineBlackOnRed) {
    const ScreenBuffer& cells = after({enter});
    EXPECT_EQ(row_text(cells, 2), padded("Zeile 1"));
    // The colour of the mark wins over 0x7A, the colour of an unmarked current line.
    EXPECT_EQ(row_attrs(cells, 2), std::string(80, '\x40'));
    EXPECT_EQ(row_attrs(cells, 3), std::string(80, '\x17'));
}

TEST_F(ListMarks, SecondEnterTakesTheMarkBack) {
    const ScreenBuffer& cells = after({enter, enter});
    EXPECT_EQ(row_attrs(cells, 2), std::string(80, '\x7A'));
}

TEST_F(ListMarks, MarkStaysWithItsLineBelowTheCurrentOne) {
    const ScreenBuffer& cells = after({down, enter, up});
    EXPECT_EQ(row_text(cells, 2), padded("Zeile 1"));
    EXPECT_EQ(row_attrs(cells, 2), std::string(80, '\x7A'));
    EXPECT_EQ(row_text(cells, 3), padded("Zeile 2"));
    EXPECT_EQ(row_attrs(cells, 3), std::string(80, '\x40'));
    EXPECT_EQ(row_attrs(cells, 4), std::string(80, '\x17'));
}

TEST_F(ListMarks, MarksOfLinesScrolledAwayAreKept) {
    const ScreenBuffer& cells = after({enter, end, enter, home});
    EXPECT_EQ(row_attrs(cells, 2), std::string(80, '\x40'));
    EXPECT_EQ(row_text(cells, 24), padded("Zeile 23"));
    EXPECT_EQ(row_attrs(cells, 24), std::string(80, '\x17'));
}

}  // namespace
}  // namespace velmora
